#pragma once
// CWnd: the framework's window object as our code uses it: a window handle and the few calls
// on it.

#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND window) : m_hWnd(window) {}
    virtual ~CWnd() = default;

    HWND GetSafeHwnd() const { return m_hWnd; }
    void SetDlgItemText(int itemId, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, itemId, text); }

    HWND m_hWnd = nullptr;
};
