#include "BhoModule.h"

#include <atomic>

namespace {

std::atomic<long> g_lockCount {0};

struct ModuleState {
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
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&handle), &module);
    return module;
}

bool modulePath(wchar_t* path, DWORD capacity)
{
    const DWORD length = GetModuleFileNameW(handle(), path, capacity);
    return length > 0 && length < capacity;
}

} // namespace BhoModule
