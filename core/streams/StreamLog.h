#pragma once
// Debug-log lines from the stream and zip code, which also builds on the host: the Windows build
// hands them to the process's debug log (StreamLogWin.cpp), the host build drops them.

#include "Types.h"

void StreamLog(const char* text, const char* text2);
// The value in the log's number form.
void StreamLogValue(const char* text, int64 value);

// A trace scope of the debug log for its lifetime.
class StreamLogScope {
public:
    explicit StreamLogScope(const char* name);
    ~StreamLogScope();
    StreamLogScope(const StreamLogScope&) = delete;
    StreamLogScope& operator=(const StreamLogScope&) = delete;

private:
    void* scope_;
};
