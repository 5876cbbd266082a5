#include "WindowFunctions.h"

#include "DString.h"
#include "UniqueHandle.h"

#include <psapi.h>

namespace {

struct WindowSearch {
    const CFileNameFilter* filter = nullptr;
    uint32 processId = 0;
    bool findAll = false;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchProcess(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    search->found.push_back(window);
    return FALSE;
}

BOOL CALLBACK MatchTitle(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    wchar_t title[260] = L"";
    GetWindowTextW(window, title, 260);
    if (!search->filter->matches(DString(title).str()))
        return TRUE;
    search->found.push_back(window);
    return search->findAll ? TRUE : FALSE;
}

BOOL CALLBACK AddProcessPath(HWND window, LPARAM context)
{
    auto* out = reinterpret_cast<DStringList*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, owner));
    if (!process)
        return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameExW(process.get(), nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        out->append(DString(path).str());
    return TRUE;
}

} // namespace

HWND FindProcessWindow(uint32 processId)
{
    WindowSearch search;
    search.processId = processId;
    EnumWindows(MatchProcess, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

HWND FindWindowByTitle(const CFileNameFilter& filter)
{
    WindowSearch search;
    search.filter = &filter;
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

void FindWindowsByTitle(const CFileNameFilter& filter, std::vector<HWND>& out)
{
    WindowSearch search;
    search.filter = &filter;
    search.findAll = true;
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    out = search.found;
}

BOOL ListWindowProcessPaths(DStringList& out)
{
    return EnumWindows(AddProcessPath, reinterpret_cast<LPARAM>(&out));
}

void BringWindowToFront(HWND window)
{
    if (!window)
        return;
    HWND top = GetAncestor(window, GA_ROOT);
    const DWORD ownThread = GetCurrentThreadId();
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool attach = foregroundThread != 0 && foregroundThread != ownThread &&
                        AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(top ? top : window);
    SetActiveWindow(window);
    SetFocus(window);
    if (attach)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
}

bool PumpWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}
