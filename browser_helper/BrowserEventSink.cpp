/*
 * Receives the browser's dispatch events for an owner object. Invoke drops every event but
 * BeforeNavigate2, BeforeNavigate2Url picks the URL out of the argument array, and the handler
 * hears only of URLs found as strings. AddRef and Release go to the owner, so the sink lives
 * exactly as long as the object that embeds it.
 */
#include "BrowserEventSink.h"

#include <exdisp.h>
#include <exdispid.h>

STDMETHODIMP BrowserEventSink::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    // The connection point asks for DWebBrowserEvents2; answering with the IDispatch pointer
    // routes its events into Invoke below.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DWebBrowserEvents2)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// No type information is offered, so callers must dispatch by identifier alone.
STDMETHODIMP BrowserEventSink::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP BrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    // Other events return S_OK untouched, so the browser sees no error from events the helper
    // ignores.
    if (id != DISPID_BEFORENAVIGATE2)
        return S_OK;
    if (const wchar_t* url = BeforeNavigate2Url(params))
        handler_.BeforeNavigate2(url);
    return S_OK;
}

const wchar_t* BeforeNavigate2Url(const DISPPARAMS* params)
{
    // Arguments arrive last first: [6] the frame, [5] the URL ... [0] the cancel flag.
    const UINT kArgumentCount = 7;
    const UINT kUrlIndex = 5;
    // Anything but exactly seven arguments gives null; for example, a cArgs of 3 never reads index
    // 5.
    if (params == nullptr || params->rgvarg == nullptr || params->cArgs != kArgumentCount)
        return nullptr;
    const VARIANT* url = &params->rgvarg[kUrlIndex];
    // A variant passed by reference is unwrapped once before its type is checked.
    if (V_VT(url) == (VT_BYREF | VT_VARIANT)) {
        url = V_VARIANTREF(url);
        if (url == nullptr)
            return nullptr;
    }
    if (V_VT(url) == VT_BSTR)
        return V_BSTR(url);
    // A BSTR reference whose pointer is null falls through to null instead of being dereferenced.
    if (V_VT(url) == (VT_BYREF | VT_BSTR) && V_BSTRREF(url) != nullptr)
        return *V_BSTRREF(url);
    return nullptr;
}
