/*
 * Holds one process-wide font record that is built on the first call to GetGlobalData. The
 * constructor takes the system's menu font from the non-client metrics. SetMenuFont later replaces
 * the regular font with a caller's font, and falls back to the system font when that font cannot
 * be made.
 */
#include "AfxGlobalData.h"

AFX_GLOBAL_DATA::AFX_GLOBAL_DATA()
{
    UpdateFonts();
}

void AFX_GLOBAL_DATA::UpdateFonts()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        // A plain font of the system's when the metrics cannot be read.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof metrics.lfMenuFont, &metrics.lfMenuFont);
    }
    fontRegular.CreateFontIndirect(&metrics.lfMenuFont);
}

BOOL AFX_GLOBAL_DATA::SetMenuFont(const LOGFONTW* logFont, BOOL horizontal)
{
    if (!logFont)
        return FALSE;
    LOGFONTW font = *logFont;
    if (horizontal) {
        font.lfEscapement = 0;
        font.lfOrientation = 0;
    } else {
        // Escapement and orientation are in tenths of a degree: 2700 is 270 degrees for the line
        // of text, and 900 is 90 degrees for each character.
        font.lfEscapement = 2700;
        font.lfOrientation = 900;
    }
    if (!fontRegular.CreateFontIndirect(&font)) {
        // The regular font is rebuilt from the system metrics, while menuLogFont and menuFontSet
        // keep their earlier values.
        UpdateFonts();
        return FALSE;
    }
    menuLogFont = font;
    menuFontSet = TRUE;
    return TRUE;
}

AFX_GLOBAL_DATA* GetGlobalData()
{
    // A function-local static, so the object is built on the first call and shared by every later
    // one.
    static AFX_GLOBAL_DATA data;
    return &data;
}
