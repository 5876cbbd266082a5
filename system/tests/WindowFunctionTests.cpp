// The window functions and the launcher's window calls on the virtual screen: windows of this
// test and of a child found by title and by process, their programs listed, a window brought to
// the front, a child's main window told from its other windows and closed (and a child that
// refuses to close ended), and a program opened through the shell.

#include "ProcessLauncher.h"
#include "WindowFunctions.h"

#include "CWnd.h"
#include "DString.h"
#include "DWString.h"
#include "FileNameFilter.h"
#include "ProcessInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

namespace {

const wchar_t* const kChild = L"krvlaunchchild.exe";

// A top-level window of this thread with a title and an edit control, destroyed with the object.
class TestWindow {
public:
    explicit TestWindow(const wchar_t* title)
    {
        window_ = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 240, 120, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24, window_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        PumpWaitingMessages();
    }
    ~TestWindow() { DestroyWindow(window_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND window() const { return window_; }
    HWND edit() const { return edit_; }

private:
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

CFileNameFilter FilterOf(const char* include)
{
    CFileNameFilter filter;
    filter.addInclude(include);
    return filter;
}

// Set by a timer of the window's thread when it sees the window disabled.
bool g_disabledWhileRunning = false;

void CALLBACK NoteDisabled(HWND window, UINT, UINT_PTR, DWORD)
{
    g_disabledWhileRunning = g_disabledWhileRunning || !IsWindowEnabled(window);
}

bool Contains(const std::vector<HWND>& windows, HWND window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// A launcher of the test child with a window; the child is ended with the object when it still
// runs.
struct WindowChild : CProcessLauncher {
    ~WindowChild() override
    {
        if (process)
            terminate();
    }

    // Starts the child with arguments and pumps this thread's messages until the child shows its
    // main window (at most 20 s).
    bool start(const wchar_t* childArguments)
    {
        setProgram(kChild);
        arguments = childArguments;
        if (!launch(false, nullptr))
            return false;
        for (int waited = 0; waited < 20000; waited += 50) {
            if (hasMainWindow())
                return true;
            PumpWaitingMessages();
            Sleep(50);
        }
        return false;
    }
};

TEST(WindowFunctions, WindowsAreFoundByTitleThroughTheFilter)
{
    TestWindow first(L"Krv window test/first");
    TestWindow second(L"krv WINDOW test\\second");
    TestWindow other(L"Krv other window");
    ASSERT_TRUE(first.window() && second.window() && other.window());

    const struct {
        const char* include;
        std::vector<HWND> expected;
    } cases[] = {
        // Case ignored; a pattern with a separator is compared with the whole title, either
        // separator standing for both.
        {"krv window test\\*", {first.window(), second.window()}},
        {"krv window test/second", {second.window()}},
        // A pattern without a separator sees only the text after the last one.
        {"first", {first.window()}},
        {"krv other*", {other.window()}},
        {"krv window test", {}},
    };
    for (const auto& c : cases) {
        const CFileNameFilter filter = FilterOf(c.include);
        std::vector<HWND> found;
        FindWindowsByTitle(filter, found);
        for (HWND window : {first.window(), second.window(), other.window()}) {
            const bool expected = Contains(c.expected, window);
            EXPECT_EQ(Contains(found, window), expected) << c.include;
        }
        const HWND one = FindWindowByTitle(filter);
        if (c.expected.empty())
            EXPECT_EQ(one, nullptr) << c.include;
        else
            EXPECT_TRUE(Contains(c.expected, one)) << c.include;
    }
}

TEST(WindowFunctions, ProgramsOwningWindowsAreListed)
{
    TestWindow window(L"Krv listed window");
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    DStringList paths;
    EXPECT_TRUE(ListWindowProcessPaths(paths));
    bool listed = false;
    for (int i = 0; i < paths.count(); ++i)
        listed = listed || CompareStringOrdinal(DWString(paths.item(i)).str(), -1, program, -1, TRUE) == CSTR_EQUAL;
    EXPECT_TRUE(listed) << "no window of " << DString(program).str();
}

TEST(WindowFunctions, BringWindowToFrontActivatesTheTopWindowAndFocusesTheChild)
{
    TestWindow back(L"Krv back window");
    TestWindow front(L"Krv front window");
    SetForegroundWindow(front.window());
    SetFocus(front.edit());
    PumpWaitingMessages();
    ASSERT_NE(GetForegroundWindow(), back.window());

    BringWindowToFront(back.edit());
    PumpWaitingMessages();
    EXPECT_EQ(GetForegroundWindow(), back.window());
    EXPECT_EQ(GetActiveWindow(), back.window());
    EXPECT_EQ(GetFocus(), back.edit());
}

TEST(ProcessLauncherWindows, MainWindowOfAChildIsFoundAndClosed)
{
    WindowChild launcher;
    ASSERT_TRUE(launcher.start(L"window \"Krv child window\"")) << launcher.lastError;
    EXPECT_EQ(FindProcessWindow(launcher.processId), launcher.mainWindow);
    EXPECT_EQ(FindWindowByTitle(FilterOf("krv child window")), launcher.mainWindow);

    EXPECT_EQ(launcher.closeMainWindow(10000, false), static_cast<uint32>(WAIT_OBJECT_0));
    launcher.waitForExit();
    EXPECT_EQ(launcher.exitCode, 3); // ended through its own WM_CLOSE handling
}

// The main window is the child's visible top-level window without an owner: neither its hidden
// window nor the one its main window owns, though both come first in the windows' order.
TEST(ProcessLauncherWindows, MainWindowIsTheVisibleOneWithoutAnOwner)
{
    WindowChild launcher;
    ASSERT_TRUE(launcher.start(L"family \"Krv family window\"")) << launcher.lastError;
    HWND hidden = nullptr;
    for (int waited = 0; !hidden && waited < 20000; waited += 50) {
        hidden = FindWindowByTitle(FilterOf("krv family window hidden")); // the child's last window
        if (!hidden)
            Sleep(50);
    }
    ASSERT_TRUE(hidden);
    const HWND owned = FindWindowByTitle(FilterOf("krv family window owned"));
    const HWND main = FindWindowByTitle(FilterOf("krv family window"));
    ASSERT_TRUE(owned && main);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), main);
    EXPECT_EQ(FindProcessWindow(launcher.processId), main);
}

TEST(ProcessLauncherWindows, ChildThatRefusesToCloseIsTerminated)
{
    WindowChild launcher;
    ASSERT_TRUE(launcher.start(L"stubborn \"Krv stubborn window\"")) << launcher.lastError;
    EXPECT_EQ(launcher.closeMainWindow(300, false), static_cast<uint32>(WAIT_TIMEOUT));
    EXPECT_TRUE(IsWindow(launcher.mainWindow));
    EXPECT_NE(launcher.closeMainWindow(300, true), 0u); // TerminateProcess succeeded
    launcher.waitForExit();
    EXPECT_EQ(launcher.exitCode, 1);
}

TEST(ProcessLauncherWindows, WhileLaunchingTheWindowIsDisabledThenBroughtBack)
{
    TestWindow owner(L"Krv launching window");
    CWnd window(owner.window());
    CProcessLauncherThread launcher;
    launcher.setProgram(kChild);
    launcher.arguments = L"sleep 500";
    g_disabledWhileRunning = false;
    SetTimer(owner.window(), 1, 50, NoteDisabled);
    launcher.runWhileLaunching(&window);
    KillTimer(owner.window(), 1);
    EXPECT_TRUE(g_disabledWhileRunning);
    EXPECT_TRUE(launcher.isDone());
    EXPECT_EQ(launcher.exitCode, 0);
    EXPECT_TRUE(IsWindowEnabled(owner.window()));
    EXPECT_EQ(GetForegroundWindow(), owner.window());
}

TEST(ProcessLauncherWindows, ShellOpenStartsAProgramOrReportsTheError)
{
    CProcessLauncher launcher;
    const CString child = GetProgramFolder() + L"\\" + kChild;
    EXPECT_EQ(launcher.shellOpen(child), 0);
    EXPECT_TRUE(launcher.started);
    ASSERT_TRUE(launcher.process);
    launcher.waitForExit();
    EXPECT_EQ(launcher.exitCode, 100); // the child without arguments

    CProcessLauncher missing;
    const int32 result = missing.shellOpen(GetProgramFolder() + L"\\no such program.exe");
    EXPECT_NE(result, 0);
    EXPECT_EQ(missing.lastError, result);
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.process);
}

} // namespace
