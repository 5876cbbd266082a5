// The options program started without a switch, as a user starts it: it shows the options
// dialog on the screen and ends when the dialog is closed.

#include "ChildProcess.h"
#include "UniqueHandle.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

HWND WaitForWindow(const wchar_t* title, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        if (HWND window = FindWindowW(L"#32770", title))
            return window;
        Sleep(100);
    }
    return nullptr;
}

TEST(OptionsProgramWindow, WithoutASwitchShowsTheOptionsDialogUntilItCloses)
{
    // An argument that is no switch counts as none.
    std::wstring commandLine = L"\"" + std::wstring(DWString(WinePath(KRV_OPTIONS_PROGRAM).c_str()).str()) +
                               L"\" -report report";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started));
    UniqueKernelHandle process(started.hProcess);
    UniqueKernelHandle thread(started.hThread);

    HWND dialog = WaitForWindow(L"Korvane Lumivex - Options", 60000);
    ASSERT_NE(dialog, nullptr) << "the options dialog did not appear";
    WindowPicture picture;
    EXPECT_TRUE(SaveWindowPicture(dialog, "options_program_no_switch", &picture));
    EXPECT_GT(picture.colourCount(), 2u);
    // The program is still running while its dialog is open.
    EXPECT_EQ(WaitForSingleObject(process.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

} // namespace
