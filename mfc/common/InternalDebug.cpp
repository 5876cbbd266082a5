/*
 * Decides once per process whether internal debugging is on, from the environment variable named
 * by kInternalDebugVariable, with a guard so that concurrent first calls read it only once.
 */
#include "InternalDebug.h"

#include "AppLock.h"
#include "DString.h"
#include "Environment.h"

#include <atomic>
#include <cstring>

const char kInternalDebugVariable[] = "KorvaneInternalDebug";

bool IsInternalDebugValue(const char* value)
{
    // The empty-value check comes first, since strchr would otherwise match the terminator.
    return value && *value && std::strchr("YyTt1", *value) != nullptr;
}

bool IsInternalDebugMode()
{
    static std::atomic<bool> known {false};
    static bool answer = false;
    if (known.load(std::memory_order_acquire))
        return answer;
    DNamedLockGuard guard(GetAppLock(), "IsInternalDebugMode");
    if (!known.load(std::memory_order_relaxed)) {
        DString value;
        ReadEnvironmentVariable(kInternalDebugVariable, value);
        answer = IsInternalDebugValue(value.str());
        // The release store follows the write to answer, so a caller that sees known as true by
        // acquire also sees answer.
        known.store(true, std::memory_order_release);
    }
    return answer;
}

AppDebugSettings::AppDebugSettings() : internalDebug(IsInternalDebugMode())
{
}
