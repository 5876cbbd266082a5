/*
 * Sends one error to both outputs: the caller's list when one is given, then the debug log, with
 * the default text filled in first.
 */
#include "EngineErrorReport.h"

#include "DString.h"
#include "DebugLog.h"

void ReportEngineError(EngineErrorList* list, int code, const char* message, const char* text1,
                       const char* text2)
{
    if (!message || !*message)
        message = EngineErrorText(code);
    if (list)
        list->add(code, message, text1, text2);
    DString line;
    FormatEngineErrorLine(line, code, message, text1, text2);
    DebugLog(line.str());
}
