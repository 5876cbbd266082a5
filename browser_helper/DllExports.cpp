// The COM server's entry points.

#include "BhoClassFactory.h"
#include "BhoModule.h"
#include "BhoRegistration.h"

#include <windows.h>

namespace {

// Registration runs in the system's locale; the caller's comes back afterwards.
class SystemLocaleScope {
public:
    // The caller's locale is saved before the switch and put back by the destructor; copying is
    // deleted so it is restored exactly once.
    SystemLocaleScope() : saved_(GetThreadLocale()) { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { SetThreadLocale(saved_); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    LCID saved_;
};

HRESULT Register(const BhoRegistryRoots& roots)
{
    wchar_t path[MAX_PATH * 4];
    // The path is looked up before the locale changes; without it nothing is written and the
    // result is E_UNEXPECTED.
    if (!BhoModule::modulePath(path, ARRAYSIZE(path)))
        return E_UNEXPECTED;
    SystemLocaleScope locale;
    return RegisterBho(roots, path);
}

HRESULT Unregister(const BhoRegistryRoots& roots)
{
    // Unregistering needs no module path, only the roots.
    SystemLocaleScope locale;
    return UnregisterBho(roots);
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Thread attach and detach notifications are not needed, so they are turned off.
        DisableThreadLibraryCalls(instance);
        // Returning FALSE makes the load itself fail when the module state could not be set up.
        return BhoModule::isInitialized() ? TRUE : FALSE;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    // S_OK allows unloading only when no object, factory lock or other module lock is outstanding.
    return BhoModule::lockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out)
{
    return GetBhoClassObject(clsid, iid, out);
}

STDAPI DllRegisterServer()
{
    return Register(BhoMachineRegistryRoots());
}

STDAPI DllUnregisterServer()
{
    return Unregister(BhoMachineRegistryRoots());
}

// A command line of "user" (any case) registers under HKEY_CURRENT_USER; a failed registration
// is undone.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine)
{
    // A null command line or any other text selects the machine-wide roots.
    const bool perUser = commandLine != nullptr && lstrcmpiW(commandLine, L"user") == 0;
    const BhoRegistryRoots roots = perUser ? BhoUserRegistryRoots() : BhoMachineRegistryRoots();
    if (!install)
        return Unregister(roots);
    const HRESULT hr = Register(roots);
    // The result of the undo is ignored; the caller gets the original registration error.
    if (FAILED(hr))
        Unregister(roots);
    return hr;
}

} // extern "C"
