/*
 * Wraps shell, process and clipboard calls. ShellExecuteExW failures go to the debug log rather
 * than to a box. CreateProcessW starts an editor on a path. Unicode clipboard text is read and
 * written through the application's main window.
 */
#include "ShellLaunch.h"

#include "CWinApp.h"
#include "CWnd.h"
#include "CopyText.h"
#include "DebugLog.h"
#include "ErrorMessage.h"

#include <shellapi.h>

#include <string>

int ShellLaunch(const wchar_t* target)
{
    DebugLog(L"ShellLaunch: ", target);
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof(info);
    // No window of the shell's own: a failure is reported to the caller, never in a box that
    // would wait for a user in an unattended run.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = target;
    info.nShow = SW_SHOWNORMAL;
    if (target && ShellExecuteExW(&info)) {
        DebugLog("ShellExecuteEx succeeded");
        return 0;
    }
    // The error is taken before the logging calls below run.
    const DWORD error = GetLastError();
    // On failure, hInstApp carries the shell's own error value.
    DebugLog("ShellExecuteEx failed, returned error", static_cast<int64>(reinterpret_cast<INT_PTR>(info.hInstApp)));
    CErrorMessage message;
    message.setSystemErrorText(static_cast<int>(error));
    DebugLog("Last error:", static_cast<uint32>(error));
    DebugLog(message.str());
    return -1;
}

BOOL OpenInNotepad(const wchar_t* path)
{
    const std::wstring command = std::wstring(L"notepad.exe \"") + (path ? path : L"") + L"\"";
    wchar_t buffer[512];
    // CreateProcessW may write into its command line, so it gets a writable copy.
    CopyText(buffer, command.c_str(), 512);
    STARTUPINFOW startup {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process {};
    const BOOL started = CreateProcessW(nullptr, buffer, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (started) {
        // The handles are closed at once because nothing waits on the started process.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return started;
}

namespace {

HWND MainWindow()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

} // namespace

void GetClipboardText(CString& text)
{
    text.Empty();
    HWND window = MainWindow();
    // The format is checked before the clipboard is opened. Opening needs the main window, and
    // without one nothing is read.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !window || !OpenClipboard(window))
        return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The text is copied while the memory is locked; the handle belongs to the clipboard,
            // so it is not freed here.
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}

void SetClipboardText(const wchar_t* text)
{
    HWND window = MainWindow();
    if (!window || !OpenClipboard(window))
        return;
    // The clipboard is emptied before new data is set, as SetClipboardData requires of an open
    // clipboard.
    EmptyClipboard();
    const std::wstring copy = text ? text : L"";
    // The clipboard needs movable global memory; the size includes the terminating unit.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (copy.size() + 1) * sizeof(wchar_t))) {
        if (void* units = GlobalLock(memory)) {
            memcpy(units, copy.c_str(), (copy.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory, so it is freed here only
            // on failure.
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}
