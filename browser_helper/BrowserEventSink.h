#pragma once
// The DWebBrowserEvents2 sink of one helper object: a dispatch interface whose only handled event
// is BeforeNavigate2. It lives inside its owner and shares the owner's reference count.

#include <oaidl.h>

class BrowserEventSink : public IDispatch {
public:
    // Told of every BeforeNavigate2 whose URL is a string.
    class Handler {
    public:
        virtual void BeforeNavigate2(const wchar_t* url) = 0;

    protected:
        ~Handler() = default;
    };

    BrowserEventSink(IUnknown& owner, Handler& handler) : owner_(owner), handler_(handler) {}
    virtual ~BrowserEventSink() = default;
    BrowserEventSink(const BrowserEventSink&) = delete;
    BrowserEventSink& operator=(const BrowserEventSink&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    // BeforeNavigate2 (dispatch identifier 250) hands its URL to the handler; the cancel flag and
    // every other argument are left as they are. S_OK for every event.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    IUnknown& owner_;
    Handler& handler_;
};

// The URL string of BeforeNavigate2's arguments (the second of seven, as a string variant or a
// reference to one); null when the arguments do not have that shape.
const wchar_t* BeforeNavigate2Url(const DISPPARAMS* params);
