#pragma once
// Ckrvhitlume_cfgDlgAutoProxy: the automation object of "krvhitlume_cfg.Application", a dispatch
// interface without properties or methods, and its class factory, registered as running when OLE
// starts the program. Each client gets a program instance of its own (single use).

#include <oaidl.h>

class CWnd;
class Ckrvhitlume_cfgDlg;

class Ckrvhitlume_cfgDlgAutoProxy : public IDispatch {
public:
    Ckrvhitlume_cfgDlgAutoProxy();
    virtual ~Ckrvhitlume_cfgDlgAutoProxy();
    Ckrvhitlume_cfgDlgAutoProxy(const Ckrvhitlume_cfgDlgAutoProxy&) = delete;
    Ckrvhitlume_cfgDlgAutoProxy& operator=(const Ckrvhitlume_cfgDlgAutoProxy&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    // No names are known: DISP_E_UNKNOWNNAME.
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    // No members: DISP_E_MEMBERNOTFOUND.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override;

    // Live objects; the program stays while one exists.
    static long LiveObjects();

    // Binds proxy to window when window is the main dialog (the dialog's proxy pointer set) and
    // answers that dialog; null otherwise.
    using MainDialogBinder = Ckrvhitlume_cfgDlg* (*)(CWnd* window, Ckrvhitlume_cfgDlgAutoProxy* proxy);
    // Set by the program; a new object then binds itself to the application's main window when
    // that is the main dialog.
    static void SetMainDialogBinder(MainDialogBinder binder);

    // The main dialog this object is bound to; null while unbound (the program sets no main
    // window, so nothing binds it there).
    Ckrvhitlume_cfgDlg* m_pDialog = nullptr;

private:
    long references_ = 1;
};

// Registers the class factory as running (CoRegisterClassObject, local server, single use);
// revoked by RevokeAutomationFactory. The HRESULT of the call.
HRESULT RegisterAutomationFactory();
void RevokeAutomationFactory();
