/*
 * Implements one reference-counted COM object that is the connection-point container, the
 * DWebBrowserEvents2 connection point, and, through an embedded face with a hand-built function
 * table, the browser interfaces. Every query for a browser interface or IDispatch returns the
 * face. Its first three slots forward to the site's IUnknown, so all interfaces share references_.
 * Advise keeps a single IDispatch sink obtained through QueryInterface, which Unadvise or the
 * destructor releases, and counters record each Advise and Unadvise.
 */
#include "BrowserSite.h"

#include <olectl.h>

BrowserSite* BrowserSite::Create()
{
    return new BrowserSite();
}

// The face's first member is the table pointer, so &browser_ looks like a COM interface whose
// calls receive the face and reach the site through site.
BrowserSite::BrowserSite() : browser_ {BrowserTable(), this} {}

BrowserSite::~BrowserSite()
{
    // Releases a sink that was never unadvised.
    if (sink_ != nullptr)
        sink_->Release();
}

const void* const* BrowserSite::BrowserTable()
{
    // IWebBrowser2 has fewer entries than this; on x64 one stub serves every signature, since
    // the caller owns the stack.
    static const void* table[128];
    // Static initialization of the flag runs the lambda once, even when sites are created on
    // several threads.
    static const bool filled = [] {
        table[0] = reinterpret_cast<const void*>(&FaceQueryInterface);
        table[1] = reinterpret_cast<const void*>(&FaceAddRef);
        table[2] = reinterpret_cast<const void*>(&FaceRelease);
        for (int i = 3; i < 128; ++i)
            table[i] = reinterpret_cast<const void*>(&NotImplemented);
        return true;
    }();
    (void)filled;
    return table;
}

// The face pointer arrives as the call's this argument, so its site member leads to the owning
// object.
HRESULT STDMETHODCALLTYPE BrowserSite::FaceQueryInterface(BrowserFace* face, REFIID iid, void** out)
{
    return face->site->QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE BrowserSite::FaceAddRef(BrowserFace* face)
{
    return face->site->AddRef();
}

ULONG STDMETHODCALLTYPE BrowserSite::FaceRelease(BrowserFace* face)
{
    return face->site->Release();
}

HRESULT STDMETHODCALLTYPE BrowserSite::NotImplemented()
{
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Both IUnknown and the container interface return the same pointer, which keeps the object's
    // identity stable.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPointContainer)) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else if (IsEqualIID(iid, IID_IWebBrowser2) || IsEqualIID(iid, IID_IWebBrowserApp) ||
               IsEqualIID(iid, IID_IWebBrowser) || IsEqualIID(iid, IID_IDispatch)) {
        // The switch affects only IWebBrowser2; the other browser interfaces and IDispatch still
        // return the face.
        if (failBrowserQuery_ && IsEqualIID(iid, IID_IWebBrowser2))
            return E_NOINTERFACE;
        *out = &browser_;
    } else {
        return E_NOINTERFACE;
    }
    // Every successful query adds a reference to the site, whichever face it returned.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) BrowserSite::Release()
{
    // Returns the decremented copy rather than the member, which no longer exists once the object
    // has been deleted.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP BrowserSite::EnumConnectionPoints(IEnumConnectionPoints** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::FindConnectionPoint(REFIID iid, IConnectionPoint** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Answers only DWebBrowserEvents2, and this object is that connection point.
    if (!IsEqualIID(iid, DIID_DWebBrowserEvents2))
        return CONNECT_E_NOCONNECTION;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP BrowserSite::GetConnectionInterface(IID* iid)
{
    if (iid == nullptr)
        return E_POINTER;
    *iid = DIID_DWebBrowserEvents2;
    return S_OK;
}

STDMETHODIMP BrowserSite::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP BrowserSite::Advise(IUnknown* sink, DWORD* cookie)
{
    if (sink == nullptr || cookie == nullptr)
        return E_POINTER;
    if (failAdvise_)
        return CONNECT_E_ADVISELIMIT;
    // Only one sink is kept, so a second Advise is refused until Unadvise.
    if (sink_ != nullptr)
        return CONNECT_E_ADVISELIMIT;
    IDispatch* dispatch = nullptr;
    // The reference added by QueryInterface is the one sink_ owns.
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    sink_ = dispatch;
    *cookie = kCookie;
    ++adviseCount_;
    return S_OK;
}

STDMETHODIMP BrowserSite::Unadvise(DWORD cookie)
{
    if (cookie != kCookie || sink_ == nullptr)
        return CONNECT_E_NOCONNECTION;
    // sink_ is cleared before the Release call, so no code that Release runs sees a sink that is
    // being released.
    IDispatch* sink = sink_;
    sink_ = nullptr;
    sink->Release();
    ++unadviseCount_;
    return S_OK;
}

STDMETHODIMP BrowserSite::EnumConnections(IEnumConnections** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_NOTIMPL;
}
