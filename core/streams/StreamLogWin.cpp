/*
 * Passes each log call to DebugLog; a scope object creates a CDebugLogScope when constructed and
 * deletes it when destroyed.
 */
#include "StreamLog.h"

#include "DebugLog.h"
#include "DebugLogScope.h"

void StreamLog(const char* text, const char* text2)
{
    DebugLog(text, text2);
}

void StreamLogValue(const char* text, int64 value)
{
    DebugLog(text, value);
}

StreamLogScope::StreamLogScope(const char* name) : scope_(new CDebugLogScope(name)) {}

StreamLogScope::~StreamLogScope()
{
    delete static_cast<CDebugLogScope*>(scope_);
}
