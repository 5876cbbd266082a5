/*
 * Implements the recording annotation service. Each HWND Set or Clear call appends one Call per
 * property before any result is decided. Server annotations go into held_ with one AddRef per
 * window and property pair: a later server for the same pair releases the earlier one,
 * ClearHwndProps releases matching pairs, and the destructor releases the rest. This lets a test
 * follow a server's reference count at each step.
 */
#include "FakeAccPropServices.h"

#include <cstring>

// Releases the reference taken for each pair still held.
FakeAccPropServices::~FakeAccPropServices()
{
    for (Held& item : held_)
        item.server->Release();
}

HRESULT STDMETHODCALLTYPE FakeAccPropServices::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServices)) {
        *out = static_cast<IAccPropServices*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Recorded even for a null window, which gets E_INVALIDARG before nextResult is consulted.
HRESULT STDMETHODCALLTYPE FakeAccPropServices::SetHwndProp(HWND window, DWORD, DWORD, MSAAPROPID property, VARIANT)
{
    calls.push_back({"SetHwndProp", window, property});
    if (!window)
        return E_INVALIDARG;
    return nextResult;
}

HRESULT STDMETHODCALLTYPE FakeAccPropServices::SetHwndPropStr(HWND window, DWORD, DWORD, MSAAPROPID property, LPCWSTR)
{
    calls.push_back({"SetHwndPropStr", window, property});
    if (!window)
        return E_INVALIDARG;
    return nextResult;
}

HRESULT STDMETHODCALLTYPE FakeAccPropServices::SetHwndPropServer(HWND window, DWORD, DWORD,
                                                                 const MSAAPROPID* properties, int count,
                                                                 IAccPropServer* server, AnnoScope)
{
    // Recorded before the failure check, so a failed call still appears in calls but holds
    // nothing.
    for (int i = 0; i < count; ++i)
        calls.push_back({"SetHwndPropServer", window, properties[i]});
    if (FAILED(nextResult))
        return nextResult;
    for (int i = 0; i < count; ++i) {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->window == window && IsEqualGUID(it->property, properties[i])) {
                it->server->Release();
                held_.erase(it);
                break;
            }
        }
        // One AddRef per property: a server set for two properties is held twice and released
        // twice.
        server->AddRef();
        held_.push_back({window, properties[i], server});
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeAccPropServices::ClearHwndProps(HWND window, DWORD, DWORD, const MSAAPROPID* properties,
                                                              int count)
{
    for (int i = 0; i < count; ++i) {
        calls.push_back({"ClearHwndProps", window, properties[i]});
        // Clearing a pair that is not held does nothing, and the method answers S_OK either way.
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->window == window && IsEqualGUID(it->property, properties[i])) {
                it->server->Release();
                held_.erase(it);
                break;
            }
        }
    }
    return S_OK;
}

// Returns the pointer without AddRef.
IAccPropServer* FakeAccPropServices::heldServer(HWND window, const GUID& property) const
{
    for (const Held& item : held_) {
        if (item.window == window && IsEqualGUID(item.property, property))
            return item.server;
    }
    return nullptr;
}

int FakeAccPropServices::count(const char* name) const
{
    int n = 0;
    for (const Call& call : calls)
        n += std::strcmp(call.name, name) == 0 ? 1 : 0;
    return n;
}
