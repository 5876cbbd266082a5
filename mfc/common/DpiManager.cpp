/*
 * Finds the DPI of the application's main window once and uses it to scale sizes meant for
 * defaultDpi, optionally together with the user's text scale factor. GetDpi fills currentDpi, the
 * font record and the text scale factor, and scale and ApplyDpiScalingOnly build on it. Each
 * decision can be traced to the debugger, to traceText and to the current debug log, but only when
 * traceOn was set at construction.
 */
#include "DpiManager.h"

#include "AfxGlobalData.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "DebugLog.h"
#include "DpiScaling.h"
#include "InternalDebug.h"

DpiManager::DpiManager() : traceOn(IsInternalDebugMode()), textScale(this)
{
}

void DpiTrace(DpiManager& manager, const char* t1, const char* t2, const char* t3, const char* t4, const char* t5,
              const char* t6)
{
    if (!manager.traceOn)
        return;
    DString line;
    DpiTraceLine(line, t1, t2, t3, t4, t5, t6);
    manager.trace(line.str());
}

// traceText is trimmed from the front by AppendToTraceText once it grows past traceLimit.
void DpiManager::trace(const char* line)
{
    if (!traceOn)
        return;
    DString full;
    FullTraceLine(full, line);
    DebugOutput(full.str());
    AppendToTraceText(traceText, full.str(), traceLimit);
    CDebugLog* log = CurrentDebugLog();
    if (log && log->isOn())
        log->Log(full.str());
}

// The DPI is stored as its absolute value. While fontInfo is not locked, the base DPI and the
// absolute font height are also refreshed from the framework's regular font.
void DpiManager::updateFontInfo(int dpi)
{
    const int magnitude = dpi < 0 ? -dpi : dpi;
    if (!fontInfo.locked) {
        fontInfo.baseDpi = magnitude;
        GetGlobalData()->fontRegular.GetLogFont(&fontInfo.logFont);
        const int height = fontInfo.logFont.lfHeight;
        fontInfo.fontHeight = height < 0 ? -height : height;
    }
    fontInfo.dpi = magnitude;
}

// Only a nonzero currentDpi is cached. Without a window, each call retries and refreshes the font
// record and text scale factor with DPI 0. The main window is preferred over fallbackWindow.
int DpiManager::GetDpi()
{
    if (currentDpi != 0)
        return currentDpi;
    CWinApp* app = AfxGetApp();
    CWnd* window = app && app->m_pMainWnd ? app->m_pMainWnd : fallbackWindow;
    if (window && window->GetSafeHwnd()) {
        currentDpi = DpiForWindow(window->GetSafeHwnd());
        deviceDpi = DeviceContextDpi(window->GetSafeHwnd());
    }
    updateFontInfo(currentDpi);
    textScale.readFactor();
    DString number;
    number << currentDpi;
    DpiTrace(*this, "DpiManager::GetDpi returns", number.str());
    return currentDpi;
}

namespace {

void TraceDpiScaling(DpiManager& manager, const char* label, int dpi, int value, int result)
{
    if (!manager.traceOn)
        return;
    DString line;
    DpiScalingLine(line, label, dpi, manager.defaultDpi, value, result);
    DpiTrace(manager, line.str());
}

} // namespace

// The plain DPI path rounds: 13 at 144 DPI gives (1872 + 48) / 96 = 20. The text-scaled path
// truncates instead. For example, 13 × 1.25 × 1.5 = 24.375 gives 24. It also stores the DPI ratio
// in textScale for the trace.
int DpiManager::scale(int value)
{
    const int dpi = GetDpi();
    if (dpi == 0)
        return value;
    textScale.ensureRead();
    if (!textScale.scaled) {
        const int result = MulDivRounded(value, dpi, defaultDpi);
        TraceDpiScaling(*this, "DpiManager::scale", dpi, value, result);
        return result;
    }
    textScale.ensureRead();
    textScale.ratioDpi = dpi;
    textScale.ratioDefaultDpi = defaultDpi;
    textScale.dpiRatio = DpiRatio(dpi, defaultDpi);
    textScale.ensureRead();
    textScale.ensureRead();
    if (!textScale.scaled)
        return value;
    const int result = ScaleByTextAndDpi(value, textScale.factor, textScale.dpiRatio);
    if (traceOn) {
        DString line;
        TextAndDpiScalingLine(line, "", textScale.dpiRatio, textScale.factor, value, result);
        DpiTrace(*this, line.str());
    }
    return result;
}

// Ignores the text scale and uses the same rounding as scale. The value is left as it is when
// there is no DPI.
void DpiManager::ApplyDpiScalingOnly(int* value)
{
    if (!value)
        return;
    const int dpi = GetDpi();
    if (dpi == 0)
        return;
    const int before = *value;
    *value = MulDivRounded(before, dpi, defaultDpi);
    TraceDpiScaling(*this, "ApplyDpiScalingOnly", dpi, before, *value);
}

// A function-local static is built on the first call, and C++11 makes that initialization
// thread-safe.
DpiManager& ProcessDpiManager()
{
    static DpiManager manager;
    return manager;
}
