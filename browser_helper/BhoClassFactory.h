#pragma once
// The class factory of CKrvHitlumeBHO, and the server's object map of one entry: the factory is
// created on first use under the module's lock and cached until the module unloads.

#include <unknwn.h>

class BhoClassFactory : public IClassFactory {
public:
    BhoClassFactory() = default;
    virtual ~BhoClassFactory() = default;
    BhoClassFactory(const BhoClassFactory&) = delete;
    BhoClassFactory& operator=(const BhoClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // CLASS_E_NOAGGREGATION with an outer unknown.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;
};

// DllGetClassObject's work: E_POINTER for a null out, E_UNEXPECTED when the module did not start,
// CLASS_E_CLASSNOTAVAILABLE for any class but CKrvHitlumeBHO's; else the cached factory's
// answer for iid.
HRESULT GetBhoClassObject(REFCLSID clsid, REFIID iid, void** out);
