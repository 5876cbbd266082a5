/*
 * Hosts the system's web browser control in a child window of the control-hosting library, loaded
 * at run time. Create makes sure the host window class is registered, creates the host window with
 * the browser's class id as its text and attaches it to this object. GetControlDispatch fetches
 * the hosted control's dispatch interface, and Navigate calls the control's Navigate method
 * through that interface by dispatch id.
 */
#include "DlgBrowser.h"

#include "ComPtr.h"
#include "DebugLog.h"
#include "DynamicLib.h"

namespace {

using AtlAxWinInitProc = BOOL(WINAPI*)();
using AtlAxGetControlProc = HRESULT(WINAPI*)(HWND, IUnknown**);

// The system's control-hosting library, loaded once for the process.
DynamicLib& HostLibrary()
{
    // A function-local static: the library is loaded on the first call and kept for the rest of
    // the process.
    static DynamicLib library("atl.dll", false);
    return library;
}

const wchar_t kHostWindowClass[] = L"AtlAxWin";

// The host window class, registered by the library's first initialisation (a second one fails
// because the class exists).
bool HostWindowClassReady()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // The class already exists, so initialising again is not needed.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kHostWindowClass, &windowClass))
        return true;
    auto init = reinterpret_cast<AtlAxWinInitProc>(HostLibrary().getProcAddress("AtlAxWinInit", false));
    // A missing entry point counts as not ready.
    return init && init();
}

} // namespace

CDlgBrowser::~CDlgBrowser() = default;

BOOL CDlgBrowser::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!HostWindowClassReady()) {
        DebugLog("CDlgBrowser: the control host is not available");
        return FALSE;
    }
    // The host window creates the control named by its window text, here the browser's class id;
    // width and height come from the rectangle.
    HWND window = CreateWindowExW(0, kHostWindowClass, kWebBrowserClassId, style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent ? parent->GetSafeHwnd() : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        DebugLog("CDlgBrowser: the web browser control could not be created:", static_cast<uint32>(GetLastError()));
        return FALSE;
    }
    // A window that cannot be attached is destroyed, not left behind.
    if (!Attach(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    // Only a check: Create still succeeds without a control and just logs it.
    ComPtr<IDispatch> control(GetControlDispatch());
    if (!control)
        DebugLog("CDlgBrowser: the host window holds no web browser control");
    return TRUE;
}

IDispatch* CDlgBrowser::GetControlDispatch() const
{
    auto getControl = reinterpret_cast<AtlAxGetControlProc>(HostLibrary().getProcAddress("AtlAxGetControl", false));
    if (!getControl || !m_hWnd)
        return nullptr;
    IUnknown* unknown = nullptr;
    if (FAILED(getControl(m_hWnd, &unknown)) || !unknown)
        return nullptr;
    // owner releases the IUnknown reference on every return; the returned dispatch pointer carries
    // its own reference from QueryInterface.
    ComPtr<IUnknown> owner(unknown);
    IDispatch* dispatch = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CDlgBrowser::Navigate(const wchar_t* url)
{
    ComPtr<IDispatch> control(GetControlDispatch());
    if (!control)
        return E_FAIL;
    // Arguments in reverse order: headers, post data, target frame, flags (all empty), url.
    VARIANT empty[4];
    VARIANTARG arguments[5];
    // DISPPARAMS takes arguments last first, so slots 0 to 3 are empty variants passed by
    // reference and slot 4 is the url.
    for (int i = 0; i < 4; ++i) {
        VariantInit(&empty[i]);
        VariantInit(&arguments[i]);
        arguments[i].vt = VT_BYREF | VT_VARIANT;
        arguments[i].pvarVal = &empty[i];
    }
    VariantInit(&arguments[4]);
    arguments[4].vt = VT_BSTR;
    // A null url is sent as an empty string.
    arguments[4].bstrVal = SysAllocString(url ? url : L"");
    // Five positional arguments and no named ones.
    DISPPARAMS parameters = {arguments, nullptr, 5, 0};
    const HRESULT result = control.get()->Invoke(kNavigateDispId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                                 &parameters, nullptr, nullptr, nullptr);
    // Frees the url's BSTR; the empty variants hold nothing that needs freeing.
    VariantClear(&arguments[4]);
    if (FAILED(result))
        DebugLog("Call Failed: IWebBrowser2::Navigate HRESULT:", static_cast<uint32>(result));
    return result;
}
