#pragma once
// Top-level windows: the window of a process, windows found by title through a file-name
// filter, the programs that own windows, bringing a window to the front and keeping a window's
// messages flowing.

#include "CString.h"
#include "DStringList.h"
#include "FileNameFilter.h"
#include "Types.h"

#include <vector>

#include <windows.h>

// The context of one enumeration of the top-level windows: windows whose title passes filter, or
// (without a filter) windows of processId; the first one found, or with findAll every one.
struct CWindowSearch {
    const CFileNameFilter* filter = nullptr;
    uint32 processId = 0;
    bool findAll = false;
    HWND found = nullptr;
    std::vector<HWND> windows;

    // Takes window: false when the enumeration ends here.
    bool take(HWND window);
};

// The first visible top-level window of processId that has no owner window; null when none.
HWND FindProcessWindow(uint32 processId);
// The first top-level window whose title (as UTF-8) passes filter; null when none.
HWND FindWindowByTitle(const CFileNameFilter& filter);
// Every such window, in enumeration order.
void FindWindowsByTitle(const CFileNameFilter& filter, std::vector<HWND>& out);
// For each top-level window whose process can be opened, its program's full path (UTF-8; one item
// per window). EnumWindows's result.
BOOL ListWindowProcessPaths(DStringList& out);
// Makes window's top-level ancestor the foreground window and gives window the focus.
void BringWindowToFront(HWND window);
// Dispatches the messages waiting for this thread; false when WM_QUIT came (it is posted again
// for the message loop), else true.
bool PumpWaitingMessages();
