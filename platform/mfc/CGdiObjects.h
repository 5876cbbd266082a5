#pragma once
// The framework's drawing objects as our dialogs use them: a font, a device context, a client
// area's device context, and the size and rectangle records.

#include <windows.h>

struct CSize : SIZE {
    CSize(LONG width = 0, LONG height = 0) : SIZE{width, height} {}
};

struct CRect : RECT {
    CRect(LONG left = 0, LONG top = 0, LONG right = 0, LONG bottom = 0) : RECT{left, top, right, bottom} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// A font handle. A font this object created is deleted with it; one taken with FromHandle
// belongs to someone else.
class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // A wrapper of a font owned elsewhere, kept by the thread; null for a null handle.
    static CFont* FromHandle(HFONT font);

    BOOL CreateFontIndirect(const LOGFONTW* description);
    // A font of the face at tenths of a point on the screen's resolution.
    BOOL CreatePointFont(int tenthsOfPoint, const wchar_t* faceName);
    int GetLogFont(LOGFONTW* description) const;
    BOOL DeleteObject();

    HFONT GetSafeHandle() const { return font_; }
    operator HFONT() const { return font_; }

private:
    HFONT font_ = nullptr;
    bool owned_ = false;
};

// A device context handle; CClientDC gets and gives back a window's own.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Selects the font; answers the font it replaced (a wrapper of it).
    CFont* SelectObject(CFont* font);
    CSize GetTextExtent(const wchar_t* text, int length) const;
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
    BOOL TextOut(int x, int y, const wchar_t* text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    HDC m_hDC = nullptr;
};

class CWnd;

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND window_ = nullptr;
};
