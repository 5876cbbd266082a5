/*
 * Holds the COM server's process-wide state: an atomic lock count, a critical section built while
 * the module loads, and a replaceable lookup that finds the module's own handle. GetBhoClassObject
 * checks isInitialized before it takes classFactoryLock. modulePath depends on handle so that it
 * never reports the host program's path.
 */
#include "BhoModule.h"

#include <atomic>

namespace {

std::atomic<long> g_lockCount {0};
BOOL(WINAPI* g_moduleHandleLookup)(DWORD, LPCWSTR, HMODULE*) = nullptr;

struct ModuleState {
    // If creation fails, initialized stays false, which isInitialized then reports, and the
    // destructor deletes only a section that was created.
    ModuleState() { initialized = InitializeCriticalSectionAndSpinCount(&section, 0) != FALSE; }
    ~ModuleState()
    {
        if (initialized)
            DeleteCriticalSection(&section);
    }
    CRITICAL_SECTION section;
    bool initialized = false;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

// Built while the module loads, before any export can run.
const bool g_stateBuilt = (State(), true);

} // namespace

namespace BhoModule {

bool isInitialized() { return g_stateBuilt && State().initialized; }
CRITICAL_SECTION& classFactoryLock() { return State().section; }

void lock() { g_lockCount.fetch_add(1); }
void unlock() { g_lockCount.fetch_sub(1); }
long lockCount() { return g_lockCount.load(); }

HMODULE handle()
{
    HMODULE module = nullptr;
    const auto lookup = g_moduleHandleLookup != nullptr ? g_moduleHandleLookup : &GetModuleHandleExW;
    // FROM_ADDRESS finds the module that contains handle's own code. UNCHANGED_REFCOUNT takes no
    // reference, so nothing has to be released afterwards.
    if (!lookup(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                reinterpret_cast<LPCWSTR>(&handle), &module))
        return nullptr;
    return module;
}

bool modulePath(wchar_t* path, DWORD capacity)
{
    const HMODULE module = handle();
    if (module == nullptr) {
        if (capacity > 0)
            path[0] = 0;
        return false;
    }
    const DWORD length = GetModuleFileNameW(module, path, capacity);
    // A result equal to capacity means the path was cut off, and 0 means an error; both count as
    // failure.
    return length > 0 && length < capacity;
}

void SetModuleHandleLookupForTesting(BOOL(WINAPI* lookup)(DWORD, LPCWSTR, HMODULE*))
{
    g_moduleHandleLookup = lookup;
}

} // namespace BhoModule
