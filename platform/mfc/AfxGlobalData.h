#pragma once
// The framework's global font data: the regular interface font (the system's menu font until a
// program sets its own) and the menu font settings, built on first use.

#include "CGdiObjects.h"

struct AFX_GLOBAL_DATA {
    AFX_GLOBAL_DATA();

    // Makes logFont the regular font (its horizontal form when horizontal); FALSE when the font
    // cannot be made, the old one kept.
    BOOL SetMenuFont(const LOGFONTW* logFont, BOOL horizontal);
    // The regular font from the system's non-client metrics.
    void UpdateFonts();

    CFont fontRegular;
    LOGFONTW menuLogFont = {};
    BOOL menuFontSet = FALSE;
};

AFX_GLOBAL_DATA* GetGlobalData();
