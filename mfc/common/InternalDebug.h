#pragma once
// The process-wide internal-debug switch: the environment variable "KorvaneInternalDebug"
// beginning with one of "YyTt1".

#include "DString.h"

extern const char kInternalDebugVariable[];

// The value's answer: true when its first character is one of "YyTt1".
bool IsInternalDebugValue(const char* value);
// Read once per process under the application lock.
bool IsInternalDebugMode();

// Debug settings of the common module.
struct AppDebugSettings {
    AppDebugSettings();

    bool internalDebug;
    DString text;
    int maxSize = 0x40000;
};
