#pragma once
// DpiManager: sizes laid out for 96 DPI turned into the DPI of the application's main window and
// multiplied by the user's text scale factor; the dialog font size, rich-edit zoom, the handling
// of WM_DPICHANGED, and a trace of every decision in the internal debug mode. The number and
// text work lies in DpiScaling.

#include "DString.h"
#include "DWString.h"
#include "TextScaleState.h"

#include <windows.h>

class CBasePane;
class CFont;
class CWnd;

// The regular interface font at the current DPI.
struct DpiFontInfo {
    bool locked = false; // never set: every update refreshes the record
    int32 baseDpi = 0;
    int32 fontHeight = 0;
    int32 dpi = 0;
    LOGFONTW logFont = {};
};

// The optional font choice of GetScaledDialogFont.
struct DialogFontChoice {
    LOGFONTW logFont = {};
    int32 pointSizeTenths = 0;
    int32 useDefault = 0; // nonzero: ignore this record
};

class DpiManager {
public:
    static const int32 kDefaultTraceLimit = 0x40000;

    // Tracing as IsInternalDebugMode answers.
    DpiManager();
    DpiManager(const DpiManager&) = delete;
    DpiManager& operator=(const DpiManager&) = delete;

    // The DPI of the main window (or fallbackWindow), looked up once and cached; 0 while there
    // is no window (the next call tries again).
    int GetDpi();
    // value (meant for defaultDpi) for the current DPI and text scale; unchanged without a DPI.
    int scale(int value);
    // *value scaled by the DPI alone; nothing for null.
    void ApplyDpiScalingOnly(int* value);
    // Adds a trace line when tracing is on: to the debugger, traceText and the current debug log.
    void trace(const char* line);
    // The regular interface font's record for dpi.
    void updateFontInfo(int dpi);

    bool traceOn;
    DString traceText;
    int32 traceLimit = kDefaultTraceLimit;
    CWnd* fallbackWindow = nullptr;
    DpiFontInfo fontInfo;
    int32 currentDpi = 0;
    int32 deviceDpi = 0;
    int32 previousDpi = 0;
    TextScaleState textScale;
    int32 defaultDpi = 96;
    bool dpiChanged = false;
    int32 dialogFontSize = 0;
};

// A rectangle's trace text: "[top:" top " left: " left " h: " height " w: " width "]".
class RectText : public DStringFixedBuffer<80> {
public:
    explicit RectText(const RECT& rect);
};

// One trace line of the manager: the texts joined with blanks, "DPI> " in front.
void DpiTrace(DpiManager& manager, const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
              const char* t4 = nullptr, const char* t5 = nullptr, const char* t6 = nullptr);

// WM_DPICHANGED for window: the new DPI is wParam's high word; the window moves to
// suggestedRect when it is given, whether the DPI changed or not.
void OnDpiChanged(DpiManager& manager, CWnd* window, WPARAM wParam, const RECT* suggestedRect);
// A point font of tenths, rescaled from the device context's DPI to the window's.
BOOL CreateScaledPointFont(DpiManager& manager, CFont& font, CWnd* window, int pointSizeTenths,
                           const wchar_t* faceName);

// The process's manager, built on first use (during static construction in the program).
DpiManager& ProcessDpiManager();

// The dialog font's face name and point size (*pointSize kept unless a choice, dialogFontSize
// or the default of 9 points decides).
void GetScaledDialogFont(DpiManager& manager, DWString& faceName, int* pointSize, const DialogFontChoice* choice);
void GetScaledDialogFont(DWString& faceName, int* pointSize, const DialogFontChoice* choice);
// Zooms a rich-edit control by the text scale factor; nothing is sent when it is not scaled.
void ApplyTextScaleZoom(DpiManager& manager, CWnd* richEdit);
void ApplyTextScaleZoom(CWnd* richEdit);
// The framework's regular font with lfHeight = -scale(13).
void GetScaledDefaultLogFont(DpiManager& manager, LOGFONTW& logFont);
void GetScaledDefaultLogFont(LOGFONTW& logFont);
// That font as the framework's menu font, then the pane laid out and redrawn.
void ApplyScaledMenuFont(DpiManager& manager, CBasePane* pane);
void ApplyScaledMenuFont(CBasePane* pane);

// Window queries; each user32 function is looked up by name on first use.
// 0 for a null window; GetDpiForWindow, or the LOGPIXELSY of the window's device context.
int DpiForWindow(HWND window);
// GetWindowDpiAwarenessContext, or -1 when user32 lacks it.
DPI_AWARENESS_CONTEXT GetWindowAwarenessContext(HWND window);
// GetAwarenessFromDpiAwarenessContext, or -1 when user32 lacks it.
int GetAwarenessFromContext(DPI_AWARENESS_CONTEXT context);
// One line for the trace: awareness, context and DPI; empty without a window.
void DescribeDpiAwareness(DWString& text, CWnd* window);
// LOGPIXELSY of the window's device context; 0 when there is none.
int DeviceContextDpi(HWND window);
