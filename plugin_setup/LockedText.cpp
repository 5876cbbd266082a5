/*
 * Keeps one DString behind its own critical section so several threads can share it: each method
 * holds the lock for its whole copy, assignment or append, and get hands back a copy.
 */
#include "LockedText.h"

#include "DebugLog.h"


CLockedText::CLockedText() : text_(static_cast<int64>(127))
{
    InitializeCriticalSection(&lock_);
}

CLockedText::~CLockedText()
{
    DeleteCriticalSection(&lock_);
}

void CLockedText::clear()
{
    DCriticalSectionLock hold(lock_);
    text_.clear();
}

DString CLockedText::get() const
{
    DCriticalSectionLock hold(lock_);
    return text_;
}

void CLockedText::set(const char* text)
{
    DCriticalSectionLock hold(lock_);
    text_ = text ? text : "";
}

void CLockedText::appendLine(const char* text)
{
    DCriticalSectionLock hold(lock_);
    text_ << (text ? text : "") << "\r\n";
}
