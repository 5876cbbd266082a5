/*
 * Creates, inspects and deletes the single GDI font a CFont owns. CreatePointFont turns a size in
 * tenths of a point into a pixel height and passes the description to CreateFontIndirect, which
 * first deletes any font already held.
 */
#include "CFont.h"

#include <cwchar>

BOOL CFont::CreatePointFont(int pointSizeTenths, const wchar_t* faceName, HDC deviceContext)
{
    LOGFONTW logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        wcsncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    // A screen device context is fetched only when the caller gives none, and it is released as
    // soon as its resolution has been read.
    HDC screen = deviceContext ? nullptr : GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(deviceContext ? deviceContext : screen, LOGPIXELSY);
    if (screen)
        ReleaseDC(nullptr, screen);
    // There are 720 tenths of a point per inch, so 90 tenths (9 pt) at 96 pixels per inch gives
    // MulDiv(90, 96, 720) = 12. The negative height asks GDI for a 12-pixel character height.
    logFont.lfHeight = -MulDiv(pointSizeTenths, pixelsPerInch, 720);
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont)
{
    // Without this, a second create would overwrite the handle and lose the earlier font.
    DeleteObject();
    m_hObject = logFont ? ::CreateFontIndirectW(logFont) : nullptr;
    return m_hObject != nullptr;
}

BOOL CFont::GetLogFont(LOGFONTW* logFont) const
{
    // TRUE only when GetObjectW filled an entire LOGFONTW.
    return m_hObject && logFont && GetObjectW(m_hObject, sizeof *logFont, logFont) == sizeof *logFont;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}
