#pragma once
// CKrvHitlumeBHO: the browser helper object the browser creates for each window. While it has a
// site it listens to the browser's BeforeNavigate2 and hands the hit data of "#xml" links to the
// viewer plug-in through the URL hand-off table. It never cancels or changes a navigation.

#include "BhoModule.h"
#include "BrowserEventSink.h"
#include "ComPtr.h"
#include "IKrvHitlumeBHO.h"

#include <exdisp.h>
#include <ocidl.h>

#include <atomic>

class CKrvHitlumeBHO : public IObjectWithSite, public IKrvHitlumeBHO, private BrowserEventSink::Handler {
public:
    // The cookie while no sink is connected.
    static const DWORD kNoCookie = 0xFEFEFEFE;

    // A new object with one reference, in *out; E_OUTOFMEMORY when it cannot be built.
    static HRESULT Create(REFIID iid, void** out);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IObjectWithSite. SetSite always gives S_OK: with a site it starts the process's logging
    // once, takes the site's web browser and connects to its events; with null it removes this
    // process's hand-off entries, disconnects and lets the browser and the site go.
    STDMETHODIMP SetSite(IUnknown* site) override;
    STDMETHODIMP GetSite(REFIID iid, void** out) override;

    // IDispatch of IKrvHitlumeBHO, through the module's type library.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    bool isAdvised() const { return advised_; }
    DWORD eventCookie() const { return cookie_; }

private:
    CKrvHitlumeBHO();
    virtual ~CKrvHitlumeBHO();

    void attach(IUnknown* site);
    void detach();
    HRESULT advise();
    void unadvise();
    void BeforeNavigate2(const wchar_t* url) override;

    std::atomic<ULONG> references_ {1};
    BhoModuleLock moduleLock_;
    BrowserEventSink sink_;
    ComPtr<IUnknown> site_;
    ComPtr<IWebBrowser2> browser_;
    DWORD cookie_ = kNoCookie;
    bool advised_ = false;
};
