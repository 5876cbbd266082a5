/*
 * Serves an automation object whose IDispatch has no members, from a class factory that is a
 * static object. RegisterAutomationFactory registers the factory with COM. Each CreateInstance
 * makes a new proxy, counted in g_liveObjects, which binds itself to the application's main window
 * through a binder the program sets beforehand with SetMainDialogBinder. The destructor clears the
 * dialog's back pointer and lowers the count; RevokeAutomationFactory withdraws the registration.
 */
#include "AutomationProxy.h"

#include "AutomationRegistration.h"
#include "CWinApp.h"
#include "ComPtr.h"
#include "MainDialog.h"

#include <atomic>
#include <new>

namespace {

// Number of proxies alive, raised in the constructor and lowered in the destructor, and read by
// LiveObjects.
std::atomic<long> g_liveObjects {0};
Ckrvhitlume_cfgDlgAutoProxy::MainDialogBinder g_mainDialogBinder = nullptr;
// Zero means not registered; a nonzero cookie makes registration a no-op and is what revocation
// passes to COM.
DWORD g_factoryCookie = 0;

class AutomationFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The factory lives as long as the program.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // Allocation uses nothrow, so a failure becomes E_OUTOFMEMORY rather than an exception.
        // The proxy starts with one reference, and QueryInterface adds the caller's.
        ComPtr<Ckrvhitlume_cfgDlgAutoProxy> proxy(new (std::nothrow) Ckrvhitlume_cfgDlgAutoProxy);
        if (!proxy)
            return E_OUTOFMEMORY;
        return proxy.get()->QueryInterface(iid, out);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

AutomationFactory g_factory;

} // namespace

Ckrvhitlume_cfgDlgAutoProxy::Ckrvhitlume_cfgDlgAutoProxy()
{
    ++g_liveObjects;
    // Binding happens only when an application object exists and a binder has been set; otherwise
    // m_pDialog stays null.
    if (CWinApp* app = AfxGetApp(); app && g_mainDialogBinder)
        m_pDialog = g_mainDialogBinder(app->m_pMainWnd, this);
}

void Ckrvhitlume_cfgDlgAutoProxy::SetMainDialogBinder(MainDialogBinder binder)
{
    g_mainDialogBinder = binder;
}

Ckrvhitlume_cfgDlgAutoProxy::~Ckrvhitlume_cfgDlgAutoProxy()
{
    // Clears the dialog's back pointer so that the dialog no longer points at this object once it
    // is deleted.
    if (m_pDialog)
        m_pDialog->m_pAutoProxy = nullptr;
    --g_liveObjects;
}

long Ckrvhitlume_cfgDlgAutoProxy::LiveObjects()
{
    return g_liveObjects;
}

STDMETHODIMP Ckrvhitlume_cfgDlgAutoProxy::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown, IDispatch and the program's interface all return the same IDispatch pointer.
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_Ikrvhitlume_cfg)
        return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) Ckrvhitlume_cfgDlgAutoProxy::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

STDMETHODIMP_(ULONG) Ckrvhitlume_cfgDlgAutoProxy::Release()
{
    const long left = InterlockedDecrement(&references_);
    // The count is read from the local value, so it can still be returned after delete.
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP Ckrvhitlume_cfgDlgAutoProxy::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP Ckrvhitlume_cfgDlgAutoProxy::GetTypeInfo(UINT, LCID, ITypeInfo** out)
{
    if (out)
        *out = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP Ckrvhitlume_cfgDlgAutoProxy::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    // When ids is given, every slot is marked DISPID_UNKNOWN.
    for (UINT i = 0; ids && i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP Ckrvhitlume_cfgDlgAutoProxy::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT RegisterAutomationFactory()
{
    if (g_factoryCookie)
        return S_OK;
    // The cookie is stored for revocation; single use means COM does not hand this factory to a
    // second client.
    return CoRegisterClassObject(CLSID_krvhitlume_cfg, &g_factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &g_factoryCookie);
}

void RevokeAutomationFactory()
{
    if (g_factoryCookie)
        CoRevokeClassObject(g_factoryCookie);
    // The cookie is cleared in every case, so a later RegisterAutomationFactory registers again.
    g_factoryCookie = 0;
}
