#pragma once
// Reporting an engine error: into the owner's error list and into the current debug log.

#include "EngineErrors.h"

// list may be null. An empty or null message is replaced by EngineErrorText(code).
void ReportEngineError(EngineErrorList* list, int code, const char* message, const char* text1,
                       const char* text2);
