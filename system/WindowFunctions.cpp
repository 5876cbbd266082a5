/*
 * Finds top-level windows by running EnumWindows with a callback and passing it a CWindowSearch,
 * or a DStringList, through the LPARAM. The callbacks hand each matching window to
 * CWindowSearch::take, whose return value tells EnumWindows whether to go on: a first-match search
 * stops at the first hit, and a findAll search collects every one. Path listing opens each
 * window's owning process to read its executable path. Bringing a window forward attaches input to
 * the foreground thread while focus changes, and message pumping drains the queue without
 * blocking.
 */
#include "WindowFunctions.h"

#include "DString.h"
#include "UniqueHandle.h"

#include <psapi.h>

namespace {

BOOL CALLBACK MatchProcess(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<CWindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A process's hidden helper windows (input method, messages) are no main window.
    if (owner != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    // take returns false for a first-match search, which ends EnumWindows at this window.
    return search->take(window);
}

BOOL CALLBACK MatchTitle(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<CWindowSearch*>(context);
    wchar_t title[260] = L"";
    GetWindowTextW(window, title, 260);
    // Short-circuit: a title the filter rejects returns TRUE and the enumeration goes on, so only
    // a match reaches take, whose result then decides; GetWindowTextW cuts titles at 259
    // characters.
    return !search->filter->matches(DString(title).str()) || search->take(window);
}

BOOL CALLBACK AddProcessPath(HWND window, LPARAM context)
{
    auto* out = reinterpret_cast<DStringList*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, owner));
    // A process that cannot be opened is skipped and the enumeration continues.
    if (!process)
        return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameExW(process.get(), nullptr, path, MAX_PATH);
    // Only a length strictly between 0 and MAX_PATH is kept; 0 means the call failed.
    if (length > 0 && length < MAX_PATH)
        out->append(DString(path).str());
    return TRUE;
}

} // namespace

bool CWindowSearch::take(HWND window)
{
    // found keeps the first match in both modes, so a first-match caller reads only found.
    if (!found)
        found = window;
    if (findAll)
        windows.push_back(window);
    return findAll;
}

HWND FindProcessWindow(uint32 processId)
{
    CWindowSearch search;
    search.processId = processId;
    EnumWindows(MatchProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindWindowByTitle(const CFileNameFilter& filter)
{
    CWindowSearch search;
    search.filter = &filter;
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void FindWindowsByTitle(const CFileNameFilter& filter, std::vector<HWND>& out)
{
    CWindowSearch search;
    search.filter = &filter;
    search.findAll = true;
    search.windows.reserve(32);
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    // out's earlier contents are replaced, not appended to.
    out = search.windows;
}

BOOL ListWindowProcessPaths(DStringList& out)
{
    // AddProcessPath always returns TRUE, so a FALSE here comes from EnumWindows itself.
    return EnumWindows(AddProcessPath, reinterpret_cast<LPARAM>(&out));
}

void BringWindowToFront(HWND window)
{
    if (!window)
        return;
    // The root window is made foreground, falling back to window itself when GetAncestor gives
    // null.
    HWND top = GetAncestor(window, GA_ROOT);
    const DWORD ownThread = GetCurrentThreadId();
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    // Sharing input with the current foreground thread lets the focus calls below act across
    // threads; there is nothing to attach when there is no foreground window (thread 0) or it
    // already belongs to this thread.
    const bool attach = foregroundThread != 0 && foregroundThread != ownThread &&
                        AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(top ? top : window);
    SetActiveWindow(window);
    SetFocus(window);
    // Detaches only an attachment made here.
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
}

bool PumpWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // WM_QUIT was removed from the queue by PeekMessageW, so it is posted again with its
            // exit code for the caller's own message loop to see.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}
