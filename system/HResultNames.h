#pragma once
// HRESULTs in log lines.

#include "Types.h"

#include <windows.h>

// "S_OK", "S_FALSE", the symbolic name of a known failure, the name of its low 16 bits when the
// whole value is unknown, else "Unknown".
const char* GetHResultName(HRESULT hr);
// Returns hr; a failure is logged as "Call Failed: " what, its name and " HRESULT: " in hex.
HRESULT DebugLogCallFailed(const char* what, HRESULT hr);
