/*
 * Writes a scope's opening marker on construction and its closing marker on destruction, through
 * the current log's Enter and Leave. The detail is converted and stored only when the log is on at
 * construction, and the destructor passes that stored detail, so both markers carry the same text.
 */
#include "DebugLogScope.h"

#include "DebugLog.h"

CDebugLogScope::CDebugLogScope(const char* name) : name_(name)
{
    LogEnter();
}

CDebugLogScope::CDebugLogScope(const char* name, const char* detail) : name_(name)
{
    if (!IsDebugLogOn())
        return;
    detail_ = TextOrEmpty(detail);
    LogEnter();
}

CDebugLogScope::CDebugLogScope(const char* name, const wchar_t* detail) : name_(name)
{
    if (!IsDebugLogOn())
        return;
    detail_.assignWide(detail, -1);
    LogEnter();
}

CDebugLogScope::CDebugLogScope(const char* name, int detail) : name_(name)
{
    if (!IsDebugLogOn())
        return;
    detail_.append(detail);
    LogEnter();
}

void CDebugLogScope::LogEnter()
{
    if (CDebugLog* log = CurrentDebugLog())
        log->Enter(name_, detail_.str());
}

CDebugLogScope::~CDebugLogScope()
{
    try {
        if (CDebugLog* log = CurrentDebugLog())
            log->Leave(name_, detail_.str());
    } catch (...) {
        // A traced function must not end the viewer's or the browser's process over a log line.
    }
}
