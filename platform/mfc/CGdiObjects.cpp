/*
 * Implements a font that either owns its GDI handle or only wraps a handle held elsewhere, a
 * device context's font selection and text measurement, and a client-area device context that is
 * fetched at construction and released at destruction. SelectObject hands back the displaced font
 * through FromHandle. FromHandle keeps one non-owning wrapper per handle in a per-thread map, so
 * the pointer it returns stays valid for the thread's life.
 */
#include "CGdiObjects.h"

#include "CWnd.h"

#include <map>
#include <memory>

namespace {

// Wrappers of fonts owned elsewhere; a handle's wrapper stays for the thread's life (it only
// holds the handle, so a reused handle gets a correct wrapper).
thread_local std::map<HFONT, std::unique_ptr<CFont>> t_foreignFonts;

} // namespace

CFont::~CFont()
{
    DeleteObject();
}

CFont* CFont::FromHandle(HFONT font)
{
    if (!font)
        return nullptr;
    // operator[] inserts an empty slot the first time a handle is seen; the slot is filled just
    // below.
    std::unique_ptr<CFont>& wrapper = t_foreignFonts[font];
    if (!wrapper) {
        wrapper = std::make_unique<CFont>();
        // owned_ stays false here, so destroying or deleting this wrapper leaves the font itself
        // alone.
        wrapper->font_ = font;
    }
    return wrapper.get();
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* description)
{
    DeleteObject();
    font_ = description ? ::CreateFontIndirectW(description) : nullptr;
    // owned_ is true only after a successful create, so DeleteObject deletes only fonts this
    // object made.
    owned_ = font_ != nullptr;
    return owned_;
}

BOOL CFont::CreatePointFont(int tenthsOfPoint, const wchar_t* faceName)
{
    LOGFONTW description {};
    HDC screen = ::GetDC(nullptr);
    // For example, 120 tenths at 96 pixels per inch gives -MulDiv(120, 96, 720) = -16.
    description.lfHeight = -MulDiv(tenthsOfPoint, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, screen);
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(description.lfFaceName, faceName ? faceName : L"", LF_FACESIZE);
    return CreateFontIndirect(&description);
}

int CFont::GetLogFont(LOGFONTW* description) const
{
    return font_ ? ::GetObjectW(font_, sizeof(LOGFONTW), description) : 0;
}

BOOL CFont::DeleteObject()
{
    BOOL deleted = FALSE;
    // Only the handle is forgotten for a wrapped font. The return is FALSE unless GDI actually
    // deleted a font.
    if (font_ && owned_)
        deleted = ::DeleteObject(font_);
    font_ = nullptr;
    owned_ = false;
    return deleted;
}

CFont* CDC::SelectObject(CFont* font)
{
    // A null font selects the stock system font in its place.
    HGDIOBJ previous = ::SelectObject(m_hDC, font ? font->GetSafeHandle() : ::GetStockObject(SYSTEM_FONT));
    return CFont::FromHandle(static_cast<HFONT>(previous));
}

CSize CDC::GetTextExtent(const wchar_t* text, int length) const
{
    SIZE size {};
    ::GetTextExtentPoint32W(m_hDC, text ? text : L"", text ? length : 0, &size);
    return CSize(size.cx, size.cy);
}

CClientDC::CClientDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr)
{
    m_hDC = ::GetDC(window_);
}

CClientDC::~CClientDC()
{
    // The context is released only when GetDC gave one.
    if (m_hDC)
        ::ReleaseDC(window_, m_hDC);
}
