/*
 * A non-counting IDispatch sink for the web browser control's events. Connect looks up
 * IWebBrowser2 on the control, advises the sink through AdviseBrowserEvents, and keeps the browser
 * reference and cookie. Disconnect unadvises with that cookie and releases the reference. Invoke
 * sends NavigateComplete2 to its handler and answers S_OK for every call.
 */
#include "BrowserEventsSink.h"

#include "BrowserConnection.h"
#include "DebugLog.h"

CBrowserEventsSink::~CBrowserEventsSink()
{
    // Cuts the connection so the browser never calls a destroyed sink.
    Disconnect();
}

bool CBrowserEventsSink::Connect(IDispatch* browserControl)
{
    Disconnect();
    if (!browserControl)
        return false;
    IWebBrowser2* browser = nullptr;
    // On success, the browser reference from QueryInterface is owned by the sink until Disconnect
    // releases it.
    if (FAILED(browserControl->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) || !browser)
        return false;
    DWORD cookie = 0;
    const HRESULT hr = AdviseBrowserEvents(browser, static_cast<IDispatch*>(this), &cookie);
    if (FAILED(hr)) {
        DebugLog("Highlighting test: the browser's events are not available, HRESULT:", static_cast<uint32>(hr));
        // Without a connection, the reference is given back at once, and browser_ stays null.
        browser->Release();
        return false;
    }
    browser_ = browser;
    cookie_ = cookie;
    return true;
}

void CBrowserEventsSink::Disconnect()
{
    // Nothing to do when not connected, so calling it again is harmless.
    if (!browser_)
        return;
    UnadviseBrowserEvents(browser_, cookie_);
    browser_->Release();
    browser_ = nullptr;
    cookie_ = 0;
}

STDMETHODIMP CBrowserEventsSink::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // DWebBrowserEvents2 is answered with the IDispatch pointer because the events arrive through
    // Invoke. No AddRef is needed, since counting is not done.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DWebBrowserEvents2)) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CBrowserEventsSink::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CBrowserEventsSink::GetTypeInfo(UINT, LCID, ITypeInfo** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserEventsSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserEventsSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    // Other event IDs, and every event's arguments, are ignored.
    if (id == kNavigateComplete2DispId)
        OnNavigateComplete2();
    return S_OK;
}
