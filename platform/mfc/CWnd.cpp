/*
 * Maps window handles to CWnd objects per thread. Attach registers an object as the permanent
 * object of a handle, and FromHandle creates and owns temporary wrappers on demand for handles
 * without one. Attach moves a handle out of the temporary map into the permanent one, and Detach
 * takes it out again; forgetWindow, forgetChildWindows and a successful DestroyWindow all go
 * through Detach. Most other methods forward to Win32 calls on m_hWnd, and those that return a
 * window pass the handle through FromHandle. The resource module is one process-wide value, and
 * the executable's module stands in when it is null.
 */
#include "CWnd.h"

#include "CGdiObjects.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// The permanent objects of this thread's windows, and the temporary wrappers of the others.
thread_local std::map<HWND, CWnd*> t_permanent;
// The map owns its wrappers, so a pointer from FromHandle stays valid until Attach takes the
// handle over, a sweep finds the window gone, or the thread ends.
thread_local std::map<HWND, std::unique_ptr<CWnd>> t_temporary;

HINSTANCE g_resources = nullptr;

// Temporary wrappers of windows that are gone.
void dropDeadTemporaries()
{
    for (auto it = t_temporary.begin(); it != t_temporary.end();) {
        if (::IsWindow(it->first))
            ++it;
        else
            it = t_temporary.erase(it);
    }
}

} // namespace

CWnd::~CWnd()
{
    if (permanent_)
        Detach();
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    const auto found = t_permanent.find(window);
    if (found != t_permanent.end())
        return found->second;
    // operator[] inserts an empty slot for an unseen handle, so each handle gets one wrapper and
    // later calls answer that same object.
    std::unique_ptr<CWnd>& wrapper = t_temporary[window];
    if (!wrapper) {
        // Dead windows are swept only when a new wrapper is needed and more than 256 exist, so
        // lookups of known handles skip the sweep.
        if (t_temporary.size() > 256)
            dropDeadTemporaries();
        wrapper = std::make_unique<CWnd>(window);
    }
    return wrapper.get();
}

BOOL CWnd::Attach(HWND window)
{
    // On FALSE nothing changes: a null handle, an object already holding a window, or a window
    // owned by another object are all refused.
    if (!window || m_hWnd || t_permanent.count(window))
        return FALSE;
    t_permanent[window] = this;
    // A wrapper handed out earlier for this window is freed here, and from now on FromHandle
    // answers this object.
    t_temporary.erase(window);
    m_hWnd = window;
    permanent_ = true;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND window = m_hWnd;
    if (permanent_) {
        const auto found = t_permanent.find(window);
        // The entry is erased only while it still names this object, so this call cannot
        // unregister another object's window.
        if (found != t_permanent.end() && found->second == this)
            t_permanent.erase(found);
        permanent_ = false;
    }
    m_hWnd = nullptr;
    return window;
}

void CWnd::forgetWindow()
{
    Detach();
}

void CWnd::forgetChildWindows()
{
    // Collected first because Detach erases from t_permanent, which would break the loop's
    // iterator; IsChild also matches grandchildren and deeper.
    std::vector<CWnd*> children;
    for (const auto& entry : t_permanent) {
        if (::IsChild(m_hWnd, entry.first))
            children.push_back(entry.second);
    }
    for (CWnd* child : children)
        child->Detach();
}

CWnd* CWnd::GetDlgItem(int itemId) const
{
    return FromHandle(::GetDlgItem(m_hWnd, itemId));
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

int CWnd::GetDlgItemText(int itemId, CString& text) const
{
    const HWND item = ::GetDlgItem(m_hWnd, itemId);
    if (!item) {
        text.Empty();
        return 0;
    }
    // An unregistered wrapper on the stack, so its destructor leaves both maps alone.
    CWnd(item).GetWindowText(text);
    return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int itemId, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, itemId, translated, isSigned);
}

void CWnd::SetDlgItemInt(int itemId, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, itemId, value, isSigned);
}

void CWnd::GetWindowText(CString& text) const
{
    // The length is an upper bound; the text may change between the two calls, so ask until it fits.
    for (int room = ::GetWindowTextLengthW(m_hWnd) + 1;; room *= 2) {
        // With a 10-character text, room is 11 and the call may copy up to 11 characters; copying
        // 10 means it fit, while copying 11 means it grew, so room doubles to 22.
        std::vector<wchar_t> buffer(room + 1, L'\0');
        const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), room + 1);
        if (copied < room) {
            text = CString(buffer.data(), copied);
            return;
        }
    }
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const HWND window = m_hWnd;
    const BOOL destroyed = ::DestroyWindow(window);
    // The window's own destroy handling may already have let go of the handle, so Detach runs only
    // if this object still holds it.
    if (destroyed && m_hWnd == window)
        Detach();
    return destroyed;
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area {};
    if (owner)
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT own {};
    ::GetWindowRect(m_hWnd, &own);
    // For an area 0 to 1000 wide and a window 200 wide, left becomes 0 + (1000 - 200) / 2 = 400;
    // only the position changes.
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
        area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends a null handle, which makes the control use the system font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resources ? g_resources : ::GetModuleHandleW(nullptr);
}

void AfxSetResourceHandle(HINSTANCE instance)
{
    g_resources = instance;
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandleW(nullptr);
}
