/*
 * Connects and disconnects an event sink on a browser object's DWebBrowserEvents2 connection point
 * through COM. Both public calls look the connection point up afresh via FindBrowserEvents. The
 * caller therefore keeps only the cookie from AdviseBrowserEvents and passes it, with the same
 * browser, to UnadviseBrowserEvents.
 */
#include "BrowserConnection.h"

#include "ComPtr.h"

#include <ocidl.h>

namespace {

HRESULT FindBrowserEvents(IWebBrowser2* browser, ComPtr<IConnectionPoint>& point)
{
    if (browser == nullptr)
        return E_INVALIDARG;
    ComPtr<IConnectionPointContainer> container;
    HRESULT hr = browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.put()));
    if (FAILED(hr))
        return hr;
    hr = container.get()->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put());
    // A success code with a null pointer becomes E_POINTER, so callers may use point whenever
    // SUCCEEDED holds.
    if (SUCCEEDED(hr) && !point)
        hr = E_POINTER;
    return hr;
}

} // namespace

HRESULT AdviseBrowserEvents(IWebBrowser2* browser, IUnknown* sink, DWORD* cookie)
{
    ComPtr<IConnectionPoint> point;
    HRESULT hr = FindBrowserEvents(browser, point);
    if (FAILED(hr))
        return hr;
    DWORD newCookie = 0;
    hr = point.get()->Advise(sink, &newCookie);
    if (SUCCEEDED(hr))
        *cookie = newCookie;
    return hr;
}

HRESULT UnadviseBrowserEvents(IWebBrowser2* browser, DWORD cookie)
{
    ComPtr<IConnectionPoint> point;
    const HRESULT hr = FindBrowserEvents(browser, point);
    if (FAILED(hr))
        return hr;
    return point.get()->Unadvise(cookie);
}
