#pragma once
// The COM server's module state: its lock count (live objects and LockServer calls), the critical
// section that guards the lazy creation of class factories, and the module's own handle.

#include <windows.h>

namespace BhoModule {

// Whether the module's start-up succeeded (its critical section exists).
bool isInitialized();
// Held while a class factory is created or looked up.
CRITICAL_SECTION& classFactoryLock();

void lock();
void unlock();
long lockCount();

// The module (the DLL, or the program that links the helper in); null when GetModuleHandleExW
// fails.
HMODULE handle();
// The module's full path. false when the module cannot be found (never the path of the host
// program, which GetModuleFileNameW would give for a null module) or the path does not fit.
bool modulePath(wchar_t* path, DWORD capacity);

// Replaces GetModuleHandleExW for handle() (null: the real one again); for tests.
void SetModuleHandleLookupForTesting(BOOL(WINAPI* lookup)(DWORD flags, LPCWSTR name, HMODULE* module));

} // namespace BhoModule

// Counts one module lock for its lifetime.
class BhoModuleLock {
public:
    BhoModuleLock() { BhoModule::lock(); }
    ~BhoModuleLock() { BhoModule::unlock(); }
    BhoModuleLock(const BhoModuleLock&) = delete;
    BhoModuleLock& operator=(const BhoModuleLock&) = delete;
};
