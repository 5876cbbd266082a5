#pragma once
// The stand-in browser's window site: one COM object that answers IUnknown, IDispatch,
// IWebBrowser2 (every browser method E_NOTIMPL: only its identity matters) and
// IConnectionPointContainer with one connection point, DWebBrowserEvents2, that keeps one sink.
// Switches make the IWebBrowser2 query or the Advise fail.

#include <exdisp.h>
#include <ocidl.h>

#include <atomic>

class BrowserSite : public IConnectionPointContainer, public IConnectionPoint {
public:
    static const DWORD kCookie = 0x5EED;

    // A new site with one reference.
    static BrowserSite* Create();

    void setFailBrowserQuery(bool fail) { failBrowserQuery_ = fail; }
    void setFailAdvise(bool fail) { failAdvise_ = fail; }

    // The sink connected now (no reference added); null when none.
    IDispatch* sink() const { return sink_; }
    int adviseCount() const { return adviseCount_; }
    int unadviseCount() const { return unadviseCount_; }
    // The dispatch the events name as their frame.
    IDispatch* frame() { return reinterpret_cast<IDispatch*>(&browser_); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // IConnectionPoint (DWebBrowserEvents2)
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

private:
    BrowserSite();
    virtual ~BrowserSite();

    // The IWebBrowser2 face: a table whose first three entries reach the site's IUnknown and
    // whose every other entry answers E_NOTIMPL (all browser methods return an HRESULT).
    struct BrowserFace {
        const void* const* table;
        BrowserSite* site;
    };
    static const void* const* BrowserTable();
    static HRESULT STDMETHODCALLTYPE FaceQueryInterface(BrowserFace* face, REFIID iid, void** out);
    static ULONG STDMETHODCALLTYPE FaceAddRef(BrowserFace* face);
    static ULONG STDMETHODCALLTYPE FaceRelease(BrowserFace* face);
    static HRESULT STDMETHODCALLTYPE NotImplemented();

    std::atomic<ULONG> references_ {1};
    BrowserFace browser_;
    IDispatch* sink_ = nullptr;
    bool failBrowserQuery_ = false;
    bool failAdvise_ = false;
    int adviseCount_ = 0;
    int unadviseCount_ = 0;
};
