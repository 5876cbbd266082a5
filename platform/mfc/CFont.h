#pragma once
// CFont: the framework's font object as our code uses it: one owned GDI font.

#include <windows.h>

class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // A font of pointSizeTenths tenths of a point: the height for the screen's LOGPIXELSY (or
    // the given device context's), the default character set. FALSE when GDI refuses it.
    BOOL CreatePointFont(int pointSizeTenths, const wchar_t* faceName, HDC deviceContext = nullptr);
    BOOL CreateFontIndirect(const LOGFONTW* logFont);
    // FALSE without a font.
    BOOL GetLogFont(LOGFONTW* logFont) const;
    BOOL DeleteObject();

    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }

    HFONT m_hObject = nullptr;
};
