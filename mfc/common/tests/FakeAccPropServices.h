/*
 * Declares a recording IAccPropServices for tests. Only the HWND-based methods do work; every
 * other method answers E_NOTIMPL. A test sets nextResult to choose how the HWND Set calls answer.
 * It then reads calls, count and heldServer to see which annotations were made, and references to
 * see how often the object itself was taken.
 */
#pragma once
// A stand-in for the system's annotation service that records each call and, as the real one
// does, holds a reference to every property server until its annotation is cleared.

#include <oleacc.h>

#include <vector>

class FakeAccPropServices : public IAccPropServices {
public:
    // One entry per property per call; name points to a string literal naming the method.
    struct Call {
        const char* name;
        HWND window;
        GUID property;
    };

    FakeAccPropServices() = default;
    virtual ~FakeAccPropServices();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    // Only counts. Release never deletes, so references can reach zero while the object remains
    // valid.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; } // lives on the test's stack

    // Object- and menu-based annotation is not handled: these methods answer E_NOTIMPL and record
    // nothing.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                            AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND window, DWORD, DWORD, MSAAPROPID property, VARIANT value) override;
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD, DWORD, MSAAPROPID property, LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND window, DWORD, DWORD, const MSAAPROPID* properties, int count,
                                                IAccPropServer* server, AnnoScope scope) override;
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD, DWORD, const MSAAPROPID* properties,
                                             int count) override;
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                                 AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override
    {
        return E_NOTIMPL;
    }

    // The server held for window and property; null when none.
    IAccPropServer* heldServer(HWND window, const GUID& property) const;
    // Number of recorded calls whose name matches, compared with strcmp.
    int count(const char* name) const;

    // Starts at 1 for the reference its creator holds.
    ULONG references = 1;
    // Never reset after use. It answers every SetHwndProp and SetHwndPropStr call with a non-null
    // window, and decides failure in SetHwndPropServer, until the test changes it. ClearHwndProps
    // ignores it.
    HRESULT nextResult = S_OK; // answer of the next Set call
    // In the order the calls were made.
    std::vector<Call> calls;

private:
    // One entry per window and property pair, each owning one reference on server.
    struct Held {
        HWND window;
        GUID property;
        IAccPropServer* server;
    };
    std::vector<Held> held_;
};
