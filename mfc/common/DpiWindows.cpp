// The DPI manager's window calls: the user32 DPI functions looked up by name, WM_DPICHANGED and
// point fonts for a window.

#include "DpiManager.h"

#include "CGdiObjects.h"
#include "CWnd.h"
#include "DpiScaling.h"
#include "DynamicLib.h"

#include <atomic>

namespace {

// One user32 entry point, looked up on first use and kept (user32 is never freed).
template <typename Function>
class User32Function {
public:
    explicit User32Function(const char* name) : name_(name) {}
    Function get()
    {
        // The exchange lets exactly one caller do the lookup; later calls read the stored pointer,
        // which stays null when user32 or the export is missing, so callers fall back.
        if (!tried_.exchange(true)) {
            HMODULE user32 = LoadLibraryW(L"user32");
            function_.store(user32 ? reinterpret_cast<Function>(GetProcAddressOf(user32, name_)) : nullptr);
        }
        return function_.load();
    }

private:
    const char* name_;
    std::atomic<bool> tried_ {false};
    std::atomic<Function> function_ {nullptr};
};

using DpiForWindowFunction = UINT(WINAPI*)(HWND);
using AwarenessContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
using AwarenessFunction = int(WINAPI*)(DPI_AWARENESS_CONTEXT);

// One cached entry point per function; a missing export makes the wrappers below use their
// fallbacks.
User32Function<DpiForWindowFunction> g_dpiForWindow("GetDpiForWindow");
User32Function<AwarenessContextFunction> g_windowAwarenessContext("GetWindowDpiAwarenessContext");
User32Function<AwarenessFunction> g_awarenessFromContext("GetAwarenessFromDpiAwarenessContext");

// Writes value into text and returns text's buffer, so a call that needs two numbers at once
// passes two separate strings.
const char* Number(DString& text, int value)
{
    text.clear();
    text << value;
    return text.str();
}

} // namespace

int DeviceContextDpi(HWND window)
{
    // The vertical logical DPI of the window's device context; 0 when no context is returned, and
    // the context is released before returning.
    HDC context = GetDC(window);
    if (!context)
        return 0;
    const int dpi = GetDeviceCaps(context, LOGPIXELSY);
    ReleaseDC(window, context);
    return dpi;
}

int DpiForWindow(HWND window)
{
    if (!window)
        return 0;
    // Only the GetDpiForWindow path is traced; without that export the device-context DPI is used,
    // and a null window gives 0 before either.
    if (DpiForWindowFunction function = g_dpiForWindow.get()) {
        const int dpi = static_cast<int>(function(window));
        DString number;
        DpiTrace(ProcessDpiManager(), "DPI for window", Number(number, dpi));
        return dpi;
    }
    return DeviceContextDpi(window);
}

DPI_AWARENESS_CONTEXT GetWindowAwarenessContext(HWND window)
{
    if (AwarenessContextFunction function = g_windowAwarenessContext.get())
        return function(window);
    // Without the export the context is the handle value -1, which is then passed to
    // GetAwarenessFromContext.
    return reinterpret_cast<DPI_AWARENESS_CONTEXT>(static_cast<INT_PTR>(-1));
}

int GetAwarenessFromContext(DPI_AWARENESS_CONTEXT context)
{
    if (AwarenessFunction function = g_awarenessFromContext.get())
        return function(context);
    return -1;
}

void DescribeDpiAwareness(DWString& text, CWnd* window)
{
    // text is cleared first, so a null window leaves it empty; the line is built in UTF-8 and
    // converted to UTF-16 at the end.
    text.clear();
    if (!window)
        return;
    const HWND handle = window->GetSafeHwnd();
    const DPI_AWARENESS_CONTEXT context = GetWindowAwarenessContext(handle);
    const int awareness = GetAwarenessFromContext(context);
    DString line;
    DpiAwarenessText(line, awareness, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(context)),
                     DpiForWindow(handle));
    text.assignUtf8(line.str(), -1);
}

RectText::RectText(const RECT& rect)
{
    AppendRectText(*this, rect.left, rect.top, rect.right, rect.bottom);
}

void OnDpiChanged(DpiManager& manager, CWnd* window, WPARAM wParam, const RECT* suggestedRect)
{
    if (!window)
        return;
    // The high word of WM_DPICHANGED's wParam is the new vertical DPI; the manager's state and
    // fonts change only when it differs from currentDpi, the old value kept in previousDpi.
    const int newDpi = HIWORD(wParam);
    DString first;
    DString second;
    DpiTrace(manager, "OnDpiChanged ", Number(first, newDpi), "from", Number(second, manager.currentDpi));
    if (newDpi != manager.currentDpi) {
        manager.previousDpi = manager.currentDpi;
        manager.currentDpi = newDpi;
        manager.updateFontInfo(newDpi);
        manager.dpiChanged = true;
    }
    // Without a suggested rectangle only the DPI state is updated and the window is not moved.
    if (!suggestedRect)
        return;
    const HWND handle = window->GetSafeHwnd();
    RECT current = {};
    GetWindowRect(handle, &current);
    // The current rectangle and the awareness text are only traced, so they are built only while
    // tracing is on.
    if (manager.traceOn) {
        DpiTrace(manager, "OnDpiChanged WindowPos", RectText(current).str(), " --> ", RectText(*suggestedRect).str());
        DWString awareness;
        DescribeDpiAwareness(awareness, window);
        DString awarenessUtf8;
        awarenessUtf8.assignWide(awareness.str());
        DpiTrace(manager, "After OnDpiChanged", awarenessUtf8.str());
    }
    // Width and height come from the rectangle's edges: {100, 50, 900, 650} gives an 800 by 600
    // window at 100, 50, with activation and z-order left as they are.
    SetWindowPos(handle, nullptr, suggestedRect->left, suggestedRect->top, suggestedRect->right - suggestedRect->left,
                 suggestedRect->bottom - suggestedRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

BOOL CreateScaledPointFont(DpiManager& manager, CFont& font, CWnd* window, int pointSizeTenths, const wchar_t* faceName)
{
    manager.GetDpi();
    const int deviceDpi = manager.deviceDpi;
    // With no window, windowDpi is 0 and the size passes through; 90 tenths with deviceDpi 96 and
    // windowDpi 144 becomes 90 * 144 / 96 = 135.
    const int windowDpi = window ? DpiForWindow(window->GetSafeHwnd()) : 0;
    const int size = PointSizeForWindowDpi(pointSizeTenths, deviceDpi, windowDpi);
    const BOOL created = font.CreatePointFont(size, faceName);
    DString a;
    DString b;
    DpiTrace(manager, "CreatePointFont", Number(a, pointSizeTenths), "-->", Number(b, size));
    DpiTrace(manager, "     DefaultDpi: ", Number(a, deviceDpi), "thisWindowDpi", Number(b, windowDpi));
    return created;
}
