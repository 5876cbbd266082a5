/*
 * Tests DpiManager, which scales sizes by the DPI found for a window and by the system text scale
 * factor, here read through a faked UI settings object. The factor is read lazily into textScale,
 * read again when no window DPI is known or when the process-wide disableTextScaling switch
 * changes, and kept at 1.0 when reading fails. With traceOn each step is appended to traceText,
 * held near traceLimit, and sent to debugger output, which a test sink captures. Dialog font and
 * window helpers are checked for defaults and null windows.
 */
#include "DpiManager.h"

#include "DebugLog.h"
#include "FakeUiSettings.h"
#include "InternalDebug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Collects all debugger output while a DebuggerCapture is alive.
std::wstring g_debugger;

void CaptureDebugger(const wchar_t* text)
{
    g_debugger += text;
}

// Clears output left by an earlier test and installs the sink; the destructor removes it by
// passing nullptr.
class DebuggerCapture {
public:
    DebuggerCapture()
    {
        g_debugger.clear();
        SetDebugOutputSinkForTesting(CaptureDebugger);
    }
    ~DebuggerCapture() { SetDebugOutputSinkForTesting(nullptr); }
};

bool Contains(const DString& text, const char* part)
{
    return std::string(text.str()).find(part) != std::string::npos;
}

// Tracing follows the internal debug mode, the trace cap is 0x40000, the base DPI is 96, no DPI or
// dialog font size is known yet, and the text factor is 1.0 and not yet read.
TEST(DpiManagerState, InitialValues)
{
    DpiManager manager;
    EXPECT_EQ(manager.traceOn, IsInternalDebugMode());
    EXPECT_EQ(manager.traceLimit, 0x40000);
    EXPECT_EQ(manager.defaultDpi, 96);
    EXPECT_EQ(manager.currentDpi, 0);
    EXPECT_EQ(manager.dialogFontSize, 0);
    EXPECT_FALSE(manager.dpiChanged);
    EXPECT_EQ(manager.textScale.factor, 1.0);
    EXPECT_FALSE(manager.textScale.read);
    EXPECT_EQ(manager.textScale.ratioDefaultDpi, 96);
}

TEST(DpiManagerScaling, WithoutWindowValuesStay)
{
    FakeUiSettingsScope settings(1.5);
    DpiManager manager;
    EXPECT_EQ(manager.GetDpi(), 0);
    EXPECT_EQ(manager.scale(13), 13);
    int value = 13;
    manager.ApplyDpiScalingOnly(&value);
    EXPECT_EQ(value, 13);
    manager.ApplyDpiScalingOnly(nullptr);
    // Every lookup without a window reads the factor again.
    const int before = FakeUiSettings().activations;
    manager.GetDpi();
    EXPECT_GT(FakeUiSettings().activations, before);
}

// ApplyDpiScalingOnly multiplies by dpi/96 alone and scale also applies the text factor;
// textScale.scaled is set exactly when the factor is not 1.0. With factor 1.0 the two agree and
// halves go up: 13 at 144 is 19.5, giving 20. With a factor the product is not rounded to nearest:
// 13 at 144 with 1.25 is 24.375, giving 24, and 9 at 120 with 1.5 is 16.875, giving 16.
TEST(DpiManagerScaling, DpiAndTextScaleTable)
{
    struct Case {
        int dpi;
        double factor;
        int value;
        int scaled;
        int dpiOnly;
    };
    const Case cases[] = {
        {96, 1.0, 13, 13, 13},   {120, 1.0, 13, 16, 16},  {144, 1.0, 13, 20, 20},  {192, 1.0, 13, 26, 26},
        {120, 1.0, -13, -16, -16}, {144, 1.25, 13, 24, 20}, {96, 1.5, 10, 15, 10},  {192, 1.25, 13, 32, 26},
        {120, 1.5, 9, 16, 11},
    };
    for (const Case& c : cases) {
        FakeUiSettingsScope settings(c.factor);
        DpiManager manager;
        manager.currentDpi = c.dpi; // as found for the main window
        EXPECT_EQ(manager.scale(c.value), c.scaled) << c.dpi << " x " << c.factor;
        int value = c.value;
        manager.ApplyDpiScalingOnly(&value);
        EXPECT_EQ(value, c.dpiOnly) << c.dpi << " x " << c.factor;
        EXPECT_EQ(manager.textScale.scaled, c.factor != 1.0);
    }
}

// While the switch is set scale uses DPI alone and never activates the settings object; once it is
// cleared, the next scale notices the change, reads 1.25 and applies it, and no settings object
// stays alive afterwards.
TEST(DpiManagerScaling, TextScaleOffForTheProcess)
{
    FakeUiSettingsScope settings(1.25);
    DpiManager manager;
    manager.currentDpi = 144;
    disableTextScaling = true;
    EXPECT_EQ(manager.scale(13), 20);
    EXPECT_EQ(FakeUiSettings().activations, 0);
    // Clearing the switch here also keeps it from carrying into later tests in the process.
    disableTextScaling = false;
    // The switch changed: the factor is read again.
    EXPECT_EQ(manager.scale(13), 24);
    EXPECT_GT(FakeUiSettings().activations, 0);
    EXPECT_EQ(FakeUiSettings().liveObjects, 0);
}

// Whichever step fails, activation, interface query or factor read, the trace names it with the
// HRESULT as a signed decimal, the factor is traced as 1, and scaling falls back to DPI only, 13
// at 144 giving 20.
TEST(DpiTextScaleFactor, FailuresLeaveTheDpiAlone)
{
    struct Case {
        HRESULT activation;
        HRESULT query;
        HRESULT factorResult;
        const char* traced;
    };
    const Case cases[] = {
        {E_FAIL, S_OK, S_OK, "UiSettings error RoActivateInstance failed -2147467259"},
        {S_OK, E_NOINTERFACE, S_OK, "UiSettings error QueryInterface failed -2147467262"},
        {S_OK, S_OK, E_ACCESSDENIED, "UiSettings error get_TextScaleFactor failed -2147024891"},
    };
    for (const Case& c : cases) {
        FakeUiSettingsScope settings(1.5);
        FakeUiSettings().activation = c.activation;
        FakeUiSettings().query = c.query;
        FakeUiSettings().factorResult = c.factorResult;
        DpiManager manager;
        manager.traceOn = true;
        manager.currentDpi = 144;
        EXPECT_EQ(manager.scale(13), 20) << c.traced;
        EXPECT_FALSE(manager.textScale.scaled);
        EXPECT_EQ(manager.textScale.factor, 1.0);
        EXPECT_TRUE(Contains(manager.traceText, c.traced)) << manager.traceText.str();
        EXPECT_TRUE(Contains(manager.traceText, "Text scaling factor:  1\r\n"));
        EXPECT_EQ(FakeUiSettings().liveObjects, 0);
    }
}

// Both outcomes are accepted: either the factor was read and the trace shows success, or it stayed
// 1.0 and some UiSettings line explains why.
TEST(DpiTextScaleFactor, WindowsRuntimeClassOfThisSystem)
{
    // The real activation: wine has no such class, Windows 10 and later do.
    DpiManager manager;
    manager.traceOn = true;
    manager.textScale.ensureRead();
    if (manager.textScale.scaled) {
        EXPECT_TRUE(Contains(manager.traceText, "UiSettings init OK"));
    } else {
        EXPECT_EQ(manager.textScale.factor, 1.0);
        EXPECT_TRUE(Contains(manager.traceText, "UiSettings")) << manager.traceText.str();
    }
}

// Each line carries a fixed prefix and the DPI> tag, and the debugger receives exactly traceText.
// After traceLimit drops to 200, twenty more calls leave traceText at most 120 characters past the
// limit, so it stays near the cap instead of growing with every call.
TEST(DpiManagerTrace, LinesGoToDebuggerAndText)
{
    FakeUiSettingsScope settings(1.25);
    DebuggerCapture capture;
    DpiManager manager;
    manager.traceOn = true;
    manager.currentDpi = 144;
    manager.scale(13);
    EXPECT_TRUE(Contains(manager.traceText, "[Korvane Trace]   DPI> UiSettings init OK\r\n\r\n"));
    EXPECT_TRUE(Contains(manager.traceText, "[Korvane Trace]   DPI> TextScaleFactor:  1.25\r\n\r\n"));
    EXPECT_TRUE(Contains(manager.traceText, "DPI> Text scaling:  1.5dpi * 1.25text * 13 = 24\r\n"));
    DString debugger;
    debugger.assignWide(g_debugger.c_str());
    EXPECT_STREQ(debugger.str(), manager.traceText.str());

    manager.traceLimit = 200;
    for (int i = 0; i < 20; ++i)
        manager.scale(13);
    EXPECT_LE(manager.traceText.length(), 200 + 120);
}

// With traceOn false neither scale nor a direct DpiTrace writes anything, yet scaling still
// applies the factor.
TEST(DpiManagerTrace, OffMeansSilent)
{
    FakeUiSettingsScope settings(1.25);
    DebuggerCapture capture;
    DpiManager manager;
    manager.traceOn = false;
    manager.currentDpi = 144;
    EXPECT_EQ(manager.scale(13), 24);
    DpiTrace(manager, "anything");
    EXPECT_TRUE(manager.traceText.isEmpty());
    EXPECT_TRUE(g_debugger.empty());
}

// Without a choice the size is 13 and some face is filled in; a choice of 95 tenths gives 9 and
// its face, while useDefault switches to the manager's dialogFontSize and another face. Null size
// and choice pointers are accepted.
TEST(DpiDialogFont, PointSizeAndFace)
{
    FakeUiSettingsScope settings(1.5);
    DpiManager manager;
    DWString face;
    int size = 0;
    GetScaledDialogFont(manager, face, &size, nullptr);
    EXPECT_EQ(size, 13);
    EXPECT_FALSE(face.isEmpty());

    DialogFontChoice choice;
    choice.pointSizeTenths = 95;
    wcscpy(choice.logFont.lfFaceName, L"Tahoma");
    size = 0;
    GetScaledDialogFont(manager, face, &size, &choice);
    EXPECT_EQ(size, 9);
    EXPECT_STREQ(face.str(), L"Tahoma");

    choice.useDefault = 1;
    manager.dialogFontSize = 11;
    GetScaledDialogFont(manager, face, &size, &choice);
    EXPECT_EQ(size, 11);
    EXPECT_STRNE(face.str(), L"Tahoma");
    GetScaledDialogFont(manager, face, nullptr, nullptr);
}

// The height -13 is scaled by currentDpi/96: 144 gives -19.5, stored as -20, and a DPI of 0 leaves
// -13.
TEST(DpiDialogFont, DefaultLogFontAtTheManagersDpi)
{
    FakeUiSettingsScope settings(1.0);
    DpiManager manager;
    manager.currentDpi = 144;
    LOGFONTW font;
    GetScaledDefaultLogFont(manager, font);
    EXPECT_EQ(font.lfHeight, -20);
    manager.currentDpi = 0;
    GetScaledDefaultLogFont(manager, font);
    EXPECT_EQ(font.lfHeight, -13); // no window: unscaled
}

// A null window gives DPI 0 and an emptied awareness text, and OnDpiChanged leaves the manager
// untouched even with 144 in the wParam.
TEST(DpiWindowQueries, NullWindow)
{
    EXPECT_EQ(DpiForWindow(nullptr), 0);
    DWString text(L"old");
    DescribeDpiAwareness(text, nullptr);
    EXPECT_TRUE(text.isEmpty());
    DpiManager manager;
    OnDpiChanged(manager, nullptr, MAKEWPARAM(144, 144), nullptr);
    EXPECT_EQ(manager.currentDpi, 0);
    EXPECT_FALSE(manager.dpiChanged);
}

TEST(DpiProcessManager, OneInstance)
{
    // Every call returns the same object.
    EXPECT_EQ(&ProcessDpiManager(), &ProcessDpiManager());
}

} // namespace
