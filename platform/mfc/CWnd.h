#pragma once
// CWnd: the framework's window object as our code uses it: a window handle and the calls on it.
//
// A CWnd either wraps a handle plainly (constructed from it; nothing is registered) or is the
// permanent object of its window (Attach, or a dialog while it runs): FromHandle and GetDlgItem
// then answer that object. For windows without a permanent object they answer a temporary
// wrapper owned by the thread, valid until the window is destroyed.

#include "CString.h"

#include <windows.h>

class CFont;

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND window) : m_hWnd(window) {}
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The permanent object of the window, else a temporary wrapper; null for a null handle.
    static CWnd* FromHandle(HWND window);
    // Makes this the permanent object of the window; FALSE when this already holds a window or
    // the window already has a permanent object.
    BOOL Attach(HWND window);
    // Gives the window up (without destroying it); its permanent object is gone.
    HWND Detach();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The child with the id, or null when there is none.
    CWnd* GetDlgItem(int itemId) const;
    CWnd* GetParent() const;
    void SetDlgItemText(int itemId, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, itemId, text); }
    // The item's whole text (empty when the item does not exist); its length.
    int GetDlgItemText(int itemId, CString& text) const;
    UINT GetDlgItemInt(int itemId, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int itemId, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int itemId, UINT check) { ::CheckDlgButton(m_hWnd, itemId, check); }
    UINT IsDlgButtonChecked(int itemId) const { return ::IsDlgButtonChecked(m_hWnd, itemId); }

    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text ? text : L""); }
    // The window's whole text, however long.
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL DestroyWindow();
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessageW(m_hWnd, message, wParam, lParam); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessageW(m_hWnd, message, wParam, lParam); }
    LRESULT SendDlgItemMessage(int itemId, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendDlgItemMessageW(m_hWnd, itemId, message, wParam, lParam); }

    UINT_PTR SetTimer(UINT_PTR timerId, UINT milliseconds, TIMERPROC procedure = nullptr) { return ::SetTimer(m_hWnd, timerId, milliseconds, procedure); }
    BOOL KillTimer(UINT_PTR timerId) { return ::KillTimer(m_hWnd, timerId); }

    // The window's font (WM_GETFONT); null when it uses the system font.
    CFont* GetFont() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);

    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK) { return ::MessageBoxW(m_hWnd, text, caption, type); }

    HWND m_hWnd = nullptr;

protected:
    // The window is gone (WM_NCDESTROY): the permanent object lets go of its handle.
    void forgetWindow();
    // The window is going (WM_DESTROY): the permanent objects of its children let go of theirs.
    void forgetChildWindows();

private:
    bool permanent_ = false;
};

// The module whose resources hold the dialog templates and texts (the program by default).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
HINSTANCE AfxGetInstanceHandle();
