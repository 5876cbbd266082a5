/*
 * On the host every log call does nothing and a scope holds only a null pointer.
 */
#include "StreamLog.h"

void StreamLog(const char*, const char*) {}

void StreamLogValue(const char*, int64) {}

StreamLogScope::StreamLogScope(const char*) : scope_(nullptr) {}

StreamLogScope::~StreamLogScope() = default;
