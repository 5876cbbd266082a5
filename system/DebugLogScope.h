#pragma once
// Marks a function's entry and exit in the debug log ("<name detail>" ... "</name detail>") and
// indents the lines written in between one tab deeper.

#include "DString.h"

class CDebugLogScope {
public:
    explicit CDebugLogScope(const char* name);
    CDebugLogScope(const char* name, const char* detail);
    CDebugLogScope(const char* name, const wchar_t* detail);
    CDebugLogScope(const char* name, int detail);
    // Never throws: a failure while writing the closing marker is swallowed.
    ~CDebugLogScope();
    CDebugLogScope(const CDebugLogScope&) = delete;
    CDebugLogScope& operator=(const CDebugLogScope&) = delete;

    void LogEnter();

private:
    const char* name_;
    DString detail_;
};
