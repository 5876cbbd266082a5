/*
 * Exercises DpiManager with real top-level windows: DPI lookup through the main window or a
 * fallback window, the WM_DPICHANGED handler, point fonts, rich edit zoom and the scaled menu
 * font. FakeUiSettingsScope fixes the text scale factor, and expected DPIs come from the screen
 * through GetDeviceCaps. TestWindowProc reaches a manager only through g_windowManager, which
 * DpiWindowChange sets before sending WM_DPICHANGED and clears afterwards.
 */
#include "DpiManager.h"

#include "AfxGlobalData.h"
#include "CBasePane.h"
#include "CGdiObjects.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "FakeUiSettings.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <string>

namespace {

// While this is null, WM_DPICHANGED falls through to DefWindowProcW.
DpiManager* g_windowManager = nullptr;

// Wraps the handle in a temporary CWnd, then hands OnDpiChanged the new DPI from wParam and the
// suggested rectangle from lParam.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DPICHANGED && g_windowManager) {
        CWnd wnd(window);
        OnDpiChanged(*g_windowManager, &wnd, wParam, reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of its own class that passes WM_DPICHANGED to g_windowManager.
class TestWindow : public CWnd {
public:
    // Every TestWindow registers the same class; a repeat registration fails and the class
    // registered first is used. The window starts at 40,30 with size 300 by 200.
    TestWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KrvDpiTestWindow";
        RegisterClassW(&windowClass);
        m_hWnd = CreateWindowExW(0, L"KrvDpiTestWindow", L"DPI", WS_OVERLAPPEDWINDOW, 40, 30, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TestWindow() override { ::DestroyWindow(m_hWnd); }
};

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

TEST(DpiWindowLookup, MainWindowOrFallback)
{
    FakeUiSettingsScope settings(1.0);
    TestWindow window;
    ASSERT_TRUE(window.GetSafeHwnd());
    const int dpi = DpiForWindow(window.GetSafeHwnd());
    EXPECT_EQ(dpi, ScreenDpi());
    EXPECT_EQ(DeviceContextDpi(window.GetSafeHwnd()), ScreenDpi());

    // No CWinApp exists yet, so GetDpi must use fallbackWindow. It also fills deviceDpi and
    // fontInfo, and because traceOn is set it records its answer in traceText.
    DpiManager fallback;
    fallback.traceOn = true;
    fallback.fallbackWindow = &window;
    EXPECT_EQ(fallback.GetDpi(), dpi);
    EXPECT_EQ(fallback.deviceDpi, ScreenDpi());
    EXPECT_EQ(fallback.fontInfo.dpi, dpi);
    EXPECT_EQ(fallback.fontInfo.baseDpi, dpi);
    EXPECT_GT(fallback.fontInfo.fontHeight, 0);
    const std::string expected = "DpiManager::GetDpi returns " + std::to_string(dpi);
    EXPECT_NE(std::string(fallback.traceText.str()).find(expected), std::string::npos) << fallback.traceText.str();

    CWinApp app(L"dpi test");
    TestWindow mainWindow;
    app.m_pMainWnd = &mainWindow;
    // This manager has no fallback window, so its DPI comes through app.m_pMainWnd.
    DpiManager fromMain;
    EXPECT_EQ(fromMain.GetDpi(), dpi);
    // Cleared while mainWindow still exists, since app is destroyed after it.
    app.m_pMainWnd = nullptr;

    DWString awareness;
    DescribeDpiAwareness(awareness, &window);
    DString text;
    // Narrowed so std::string searches can check the leading awareness word and the dpi= suffix.
    text.assignWide(awareness.str());
    const std::string line = text.str();
    EXPECT_NE(line.find(" dpi=" + std::to_string(dpi)), std::string::npos) << line;
    EXPECT_TRUE(line.rfind("invalid", 0) == 0 || line.rfind("unaware", 0) == 0 || line.rfind("system", 0) == 0 ||
                line.rfind("PM", 0) == 0)
        << line;
}

TEST(DpiWindowChange, NewDpiAndTheSuggestedRectangle)
{
    FakeUiSettingsScope settings(1.0);
    TestWindow window;
    ASSERT_TRUE(window.GetSafeHwnd());
    DpiManager manager;
    manager.traceOn = true;
    manager.fallbackWindow = &window;
    const int first = manager.GetDpi();
    g_windowManager = &manager;

    struct Case {
        int dpi;
        RECT suggested;
    };
    // When the screen DPI is already 144 the first case is no change, so changed is worked out
    // from previous. The last case returns to the first DPI and to the window's starting
    // rectangle.
    const Case cases[] = {
        {144, {60, 50, 510, 350}},
        {144, {70, 40, 520, 340}}, // same DPI: only moved
        {first, {40, 30, 340, 230}},
    };
    int previous = first;
    for (const Case& c : cases) {
        // Reset before each message so the flag reflects only that message.
        manager.dpiChanged = false;
        RECT suggested = c.suggested;
        // Both halves of wParam carry the DPI. lParam points to a copy, so the case's rectangle
        // stays intact for the checks.
        SendMessageW(window.GetSafeHwnd(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
        const bool changed = c.dpi != previous;
        EXPECT_EQ(manager.dpiChanged, changed) << c.dpi;
        EXPECT_EQ(manager.currentDpi, c.dpi);
        if (changed) {
            EXPECT_EQ(manager.previousDpi, previous);
        }
        EXPECT_EQ(manager.fontInfo.dpi, c.dpi);
        RECT now = {};
        GetWindowRect(window.GetSafeHwnd(), &now);
        EXPECT_EQ(now.left, c.suggested.left);
        EXPECT_EQ(now.top, c.suggested.top);
        EXPECT_EQ(now.right - now.left, c.suggested.right - c.suggested.left);
        EXPECT_EQ(now.bottom - now.top, c.suggested.bottom - c.suggested.top);
        previous = c.dpi;
    }
    g_windowManager = nullptr;
    const std::string trace = manager.traceText.str();
    EXPECT_NE(trace.find("DPI> OnDpiChanged  144 from " + std::to_string(first)), std::string::npos) << trace;
    // Between the first two cases the window moves from left 60, top 50 to left 70, top 40. Its
    // size stays 450 wide (510 - 60) and 300 high (350 - 50).
    EXPECT_NE(trace.find("OnDpiChanged WindowPos [top:50 left: 60 h: 300 w: 450]  -->  [top:40 left: 70 h: 300 w: 450]"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("After OnDpiChanged"), std::string::npos);

    // Scaling follows the new DPI.
    SendMessageW(window.GetSafeHwnd(), WM_NULL, 0, 0);
    // 13 at 144 gives 20, the same as MulDivRounded(13, 144, 96).
    manager.currentDpi = 144;
    EXPECT_EQ(manager.scale(13), 20);
}

TEST(DpiWindowFonts, PointFontForTheWindowsDpi)
{
    FakeUiSettingsScope settings(1.0);
    TestWindow window;
    ASSERT_TRUE(window.GetSafeHwnd());
    const int dpi = DpiForWindow(window.GetSafeHwnd());
    struct Case {
        int deviceDpi;
        int tenths;
        int expectedTenths;
    };
    // Expected tenths are tenths * currentDpi / deviceDpi. At one and a half times the device DPI,
    // 90 becomes 60; at twice, 100 becomes 50.
    const Case cases[] = {
        {dpi, 90, 90},
        {dpi * 3 / 2, 90, 60},
        {dpi * 2, 100, 50},
    };
    for (const Case& c : cases) {
        DpiManager manager;
        manager.currentDpi = dpi;
        manager.deviceDpi = c.deviceDpi;
        CFont font;
        ASSERT_TRUE(CreateScaledPointFont(manager, font, &window, c.tenths, L"Arial"));
        LOGFONTW logFont = {};
        ASSERT_TRUE(font.GetLogFont(&logFont));
        // 720 is 72 points times 10 tenths, so this is the expected tenths as a pixel height at
        // the screen DPI, negative as a character height.
        EXPECT_EQ(logFont.lfHeight, -MulDiv(c.expectedTenths, ScreenDpi(), 720)) << c.deviceDpi;
        EXPECT_STREQ(logFont.lfFaceName, L"Arial");
    }
}

// Returns the zoom as a percentage, so 5 over 4 gives 125. A zero denominator means zoom is off
// and returns 0.
int ZoomNumerator(HWND richEdit)
{
    WPARAM numerator = 0;
    LPARAM denominator = 0;
    SendMessageW(richEdit, EM_GETZOOM, reinterpret_cast<WPARAM>(&numerator), reinterpret_cast<LPARAM>(&denominator));
    return denominator == 0 ? 0 : static_cast<int>(numerator * 100 / denominator);
}

TEST(DpiWindowFonts, RichEditZoomFollowsTheTextScale)
{
    // Loads the library that provides RICHEDIT_CLASSW.
    ASSERT_TRUE(LoadLibraryW(L"riched20.dll"));
    TestWindow parent;
    for (double factor : {1.0, 1.25, 1.5}) {
        // The scope comes before the manager and the call, so the factor in force is this loop's.
        FakeUiSettingsScope settings(factor);
        DpiManager manager;
        CWnd richEdit(CreateWindowExW(0, RICHEDIT_CLASSW, L"text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 40,
                                      parent.GetSafeHwnd(), nullptr, GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(richEdit.GetSafeHwnd());
        ApplyTextScaleZoom(manager, &richEdit);
        // Not scaled: no message, the control keeps its zoom off.
        EXPECT_EQ(ZoomNumerator(richEdit.GetSafeHwnd()), factor == 1.0 ? 0 : static_cast<int>(factor * 100)) << factor;
        ::DestroyWindow(richEdit.GetSafeHwnd());
    }
}

// Counts AdjustLayout calls so a test can see whether ApplyScaledMenuFont laid the pane out.
class CountingPane : public CBasePane {
public:
    void AdjustLayout() override { ++layouts; }
    int layouts = 0;
};

TEST(DpiWindowFonts, MenuFontScaledAndPaneLaidOut)
{
    FakeUiSettingsScope settings(1.0);
    TestWindow window;
    DpiManager manager;
    manager.currentDpi = 144;
    CountingPane pane;
    // The pane borrows the test window's handle. A pane without a handle, as below, gets no
    // layout.
    pane.m_hWnd = window.GetSafeHwnd();
    ApplyScaledMenuFont(manager, &pane);
    EXPECT_EQ(pane.layouts, 1);
    LOGFONTW regular = {};
    ASSERT_TRUE(GetGlobalData()->fontRegular.GetLogFont(&regular));
    EXPECT_EQ(regular.lfHeight, -20);
    CountingPane noWindow;
    ApplyScaledMenuFont(manager, &noWindow);
    EXPECT_EQ(noWindow.layouts, 0);
    // The shared regular font was just seen at its 144-DPI height. UpdateFonts is called on the
    // shared data before the test ends.
    GetGlobalData()->UpdateFonts();
}

} // namespace
