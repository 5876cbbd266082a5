/*
 * Supplies the machine-dependent 64-bit indexer default: it reads installed memory, combines it
 * with the Windows bitness and caches the answer in an atomic state that the test hook resets.
 */
#include "FeatureSwitches.h"

#include "ProcessInfo.h"

#include <atomic>

#include <windows.h>

namespace {

std::atomic<int64 (*)()> g_memoryQuery {nullptr};
std::atomic<int> g_defaultState {-1}; // -1 not yet computed, else 0 or 1

} // namespace

int64 PhysicalMemoryGiB()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return WholeGiB(status.ullTotalPhys);
}

bool DefaultUse64BitIndexer()
{
    int state = g_defaultState.load();
    // A negative state means no answer yet; the test query, when set, stands in for the real
    // memory reading.
    if (state < 0) {
        int64 (*query)() = g_memoryQuery.load();
        const int64 memory = query ? query() : PhysicalMemoryGiB();
        state = Use64BitIndexerFor(IsWindows64Bit(), memory) ? 1 : 0;
        g_defaultState.store(state);
    }
    return state == 1;
}

void SetPhysicalMemoryQueryForTesting(int64 (*query)())
{
    g_memoryQuery.store(query);
    g_defaultState.store(-1);
}
