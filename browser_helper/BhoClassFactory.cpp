/*
 * Serves CKrvHitlumeBHO's class object. GetBhoClassObject checks the out pointer, the module's
 * start-up and the class ID, then creates the single factory under the module's critical section
 * on first request and answers from it. Reference counting on the factory is constant because it
 * lives as long as the module. LockServer goes straight to the module's lock count.
 */
#include "BhoClassFactory.h"

#include "BhoIdentity.h"
#include "BhoModule.h"
#include "DebugLog.h"
#include "KrvHitlumeBHO.h"

#include <memory>
#include <new>

namespace {

// Created on first use; released when the module unloads.
std::unique_ptr<BhoClassFactory> g_factory;

} // namespace

STDMETHODIMP BhoClassFactory::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// The cached factory lives as long as the module; references to it do not lock the module.
STDMETHODIMP_(ULONG) BhoClassFactory::AddRef()
{
    // Constant counts: Release frees nothing, so an extra Release from a caller cannot destroy the
    // cached factory.
    return 2;
}

STDMETHODIMP_(ULONG) BhoClassFactory::Release()
{
    return 1;
}

STDMETHODIMP BhoClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    // The requested interface is passed on to CKrvHitlumeBHO::Create.
    return CKrvHitlumeBHO::Create(iid, out);
}

STDMETHODIMP BhoClassFactory::LockServer(BOOL lock)
{
    if (lock)
        BhoModule::lock();
    else
        BhoModule::unlock();
    return S_OK;
}

HRESULT GetBhoClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!BhoModule::isInitialized())
        return E_UNEXPECTED;
    if (!IsEqualCLSID(clsid, CLSID_KrvHitlumeBHO))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The lock makes concurrent first requests create only one factory. nothrow turns a failed
    // allocation into E_OUTOFMEMORY instead of an exception.
    DCriticalSectionLock lock(BhoModule::classFactoryLock());
    if (!g_factory)
        g_factory.reset(new (std::nothrow) BhoClassFactory());
    if (!g_factory)
        return E_OUTOFMEMORY;
    return g_factory->QueryInterface(iid, out);
}
