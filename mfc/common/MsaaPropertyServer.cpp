/*
 * Implements an IAccPropServer that asks a text source on each GetPropValue call. It reaches the
 * source through a shared link, and detachSource clears the link, not the server. Every holder of
 * sourceLink therefore sees the cut, and later calls answer "no property".
 */
#include "MsaaPropertyServer.h"

MsaaPropertyServer::MsaaPropertyServer(PropertyTextSource* source)
    : link_(std::make_shared<PropertySourceLink>(PropertySourceLink {source}))
{
}

MsaaPropertyServer::~MsaaPropertyServer() = default;

HRESULT STDMETHODCALLTYPE MsaaPropertyServer::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServer)) {
        *out = static_cast<IAccPropServer*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE MsaaPropertyServer::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE MsaaPropertyServer::Release()
{
    // The interlocked count keeps exact totals across threads. After delete, no member may be
    // read, which is why the local left is returned.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE MsaaPropertyServer::GetPropValue(const BYTE*, DWORD, MSAAPROPID property, VARIANT* value,
                                                           BOOL* hasProperty)
{
    if (!value || !hasProperty)
        return E_POINTER;
    *hasProperty = FALSE;
    // VariantInit runs before any other step, so the VARIANT is valid (VT_EMPTY) on every path,
    // including the one without a source.
    VariantInit(value);
    PropertyTextSource* source = link_->source;
    if (!source)
        return S_OK;
    DWString text;
    source->textForProperty(property, text);
    // A null text buffer gives an empty BSTR, not a missing value.
    BSTR answer = SysAllocString(text.str() ? text.str() : L"");
    if (!answer)
        return E_OUTOFMEMORY;
    value->vt = VT_BSTR;
    value->bstrVal = answer;
    *hasProperty = TRUE;
    return S_OK;
}
