// The dialog font, rich-edit zoom and menu font of the process's DPI manager.

#include "DpiManager.h"

#include "AfxGlobalData.h"
#include "CBasePane.h"
#include "DpiScaling.h"

#include <richedit.h>

// A null pointSize returns at once and leaves faceName untouched. A choice counts only when
// useDefault is 0. before is 0 only when the choice, dialogFontSize and the caller all give 0.
// Only then is the text scale read, and the 9-point default may be scaled.
void GetScaledDialogFont(DpiManager& manager, DWString& faceName, int* pointSize, const DialogFontChoice* choice)
{
    if (!pointSize)
        return;
    const bool hasChoice = choice && choice->useDefault == 0;
    const int before = hasChoice ? choice->pointSizeTenths / 10 : manager.dialogFontSize > 0 ? manager.dialogFontSize : *pointSize;
    bool scaled = false;
    if (before == 0) {
        manager.textScale.ensureRead();
        scaled = manager.textScale.scaled;
    }
    *pointSize = DialogFontPointSize(hasChoice, hasChoice ? choice->pointSizeTenths : 0, manager.dialogFontSize,
                                     *pointSize, scaled, manager.textScale.factor);
    if (scaled && manager.traceOn) {
        DString line;
        // The trace shows the factor applied to the default of 9 points.
        TextScalingLine(line, "", manager.textScale.factor, 9, *pointSize);
        DpiTrace(manager, line.str());
    }
    if (hasChoice) {
        faceName = choice->logFont.lfFaceName;
    } else {
        LOGFONTW regular = {};
        GetGlobalData()->fontRegular.GetLogFont(&regular);
        faceName = regular.lfFaceName;
    }
    DString number;
    number << *pointSize;
    DpiTrace(manager, "GetScaledDialogFont", number.str());
}

void GetScaledDialogFont(DWString& faceName, int* pointSize, const DialogFontChoice* choice)
{
    GetScaledDialogFont(ProcessDpiManager(), faceName, pointSize, choice);
}

// Reads the text scale and returns early when it is not scaled. The trace is written even when no
// window exists. EM_SETZOOM takes zoom/100 as its ratio.
void ApplyTextScaleZoom(DpiManager& manager, CWnd* richEdit)
{
    manager.textScale.ensureRead();
    if (!manager.textScale.scaled)
        return;
    const int zoom = TextScaleZoom(manager.textScale.factor);
    if (manager.traceOn) {
        DString line;
        TextScalingLine(line, "", manager.textScale.factor, 100, zoom);
        DpiTrace(manager, line.str());
    }
    if (richEdit && richEdit->GetSafeHwnd())
        SendMessageW(richEdit->GetSafeHwnd(), EM_SETZOOM, static_cast<WPARAM>(zoom), 100);
}

void ApplyTextScaleZoom(CWnd* richEdit)
{
    ApplyTextScaleZoom(ProcessDpiManager(), richEdit);
}

// A negative lfHeight asks GDI for that character height. At 144 DPI without text scaling, 13
// becomes 20.
void GetScaledDefaultLogFont(DpiManager& manager, LOGFONTW& logFont)
{
    logFont = LOGFONTW {};
    GetGlobalData()->fontRegular.GetLogFont(&logFont);
    logFont.lfHeight = -manager.scale(13);
}

void GetScaledDefaultLogFont(LOGFONTW& logFont)
{
    GetScaledDefaultLogFont(ProcessDpiManager(), logFont);
}

// Sets the menu font, then lays the pane out again and redraws it at once, so the new font takes
// effect immediately.
void ApplyScaledMenuFont(DpiManager& manager, CBasePane* pane)
{
    LOGFONTW logFont;
    GetScaledDefaultLogFont(manager, logFont);
    GetGlobalData()->SetMenuFont(&logFont, TRUE);
    if (pane && pane->GetSafeHwnd()) {
        pane->AdjustLayout();
        RedrawWindow(pane->GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
}

void ApplyScaledMenuFont(CBasePane* pane)
{
    ApplyScaledMenuFont(ProcessDpiManager(), pane);
}
