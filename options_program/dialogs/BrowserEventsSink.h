#pragma once
// The highlighting test's sink of the web browser control's events: NavigateComplete2 goes to a
// handler that does nothing; every other event is answered S_OK. The sink lives inside its dialog,
// which connects it after creating the control and disconnects it before the window goes.

#include <exdisp.h>
#include <oaidl.h>

class CBrowserEventsSink : public IDispatch {
public:
    static constexpr DISPID kNavigateComplete2DispId = 252;

    CBrowserEventsSink() = default;
    virtual ~CBrowserEventsSink();
    CBrowserEventsSink(const CBrowserEventsSink&) = delete;
    CBrowserEventsSink& operator=(const CBrowserEventsSink&) = delete;

    // Advises the browser's DWebBrowserEvents2 connection point (an earlier connection is cut
    // first); false when the browser offers none.
    bool Connect(IDispatch* browserControl);
    void Disconnect();
    bool IsConnected() const { return browser_ != nullptr; }

    // The event handler: nothing to do.
    void OnNavigateComplete2() {}

    // Part of its owner: the owner's lifetime, no count of its own.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    IWebBrowser2* browser_ = nullptr;
    DWORD cookie_ = 0;
};
