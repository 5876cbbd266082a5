/*
 * Wraps a Win32 critical section that sets itself up on first lock and keeps the holder's name
 * while held; GetAppLock returns one process-wide instance whose setup runs once.
 */
#include "AppLock.h"

void DNamedLock::initialize()
{
    if (initialised)
        return;
    InitializeCriticalSection(&section_);
    initialised = true;
    marker = kMarker;
}

void DNamedLock::destroy()
{
    if (initialised)
        DeleteCriticalSection(&section_);
    marker = 0;
    initialised = false;
}

void DNamedLock::lock(const char* name)
{
    initialize();
    EnterCriticalSection(&section_);
    holder = name;
}

void DNamedLock::unlock()
{
    // Reset while the section is still held.
    holder = "unlocked";
    LeaveCriticalSection(&section_);
}

DNamedLock& GetAppLock()
{
    // Initialised here, before any second thread can see it.
    static DNamedLock lock;
    static const bool ready = (lock.initialize(), true);
    (void)ready;
    return lock;
}
