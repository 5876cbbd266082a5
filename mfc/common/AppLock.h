#pragma once
// The common module's process-wide lock: a critical section that records who holds it.

#include "Types.h"

#include <windows.h>

class DNamedLock {
public:
    static constexpr uint32 kMarker = 0x11112222;

    DNamedLock() = default;
    ~DNamedLock() { destroy(); }
    DNamedLock(const DNamedLock&) = delete;
    DNamedLock& operator=(const DNamedLock&) = delete;

    void initialize();
    void destroy();
    // holder names who holds the lock until unlock.
    void lock(const char* holder);
    void unlock();

    const char* holder = "unlocked";
    bool initialised = false;
    uint32 marker = 0;

private:
    CRITICAL_SECTION section_ {};
};

class DNamedLockGuard {
public:
    DNamedLockGuard(DNamedLock& lock, const char* holder) : lock_(lock) { lock_.lock(holder); }
    ~DNamedLockGuard() { lock_.unlock(); }
    DNamedLockGuard(const DNamedLockGuard&) = delete;
    DNamedLockGuard& operator=(const DNamedLockGuard&) = delete;

private:
    DNamedLock& lock_;
};

// The process-wide lock, made on first use.
DNamedLock& GetAppLock();
