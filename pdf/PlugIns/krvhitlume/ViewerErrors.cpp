/*
 * Turns viewer error codes into debug-log lines, with the viewer's own text for each code fetched
 * inside the host frame.
 */
#include "HostFrame.h"

#include "DebugLog.h"
#include "DString.h"

namespace {

// The viewer's text of error (at most size - 1 bytes); empty when the viewer cannot tell.
void GetViewerErrorText(ASErrorCode error, char* buffer, ASUns32 size)
{
    // The buffer starts empty so it still holds a string when ASGetErrorString raises, and the
    // last byte is set to NUL afterwards in case the text filled all size bytes.
    buffer[0] = 0;
    RunInHostFrame([=] { ASGetErrorString(error, buffer, size); });
    buffer[size - 1] = 0;
}

} // namespace

void ReportViewerError(ASErrorCode error, const char* context, const char* callName)
{
    char text[512];
    GetViewerErrorText(error, text, sizeof text);
    DString line("Adobe Reader error: ");
    line.appendHex(static_cast<unsigned int>(error));
    line << " in " << TextOrEmpty(context) << " calling " << TextOrEmpty(callName) << " error = " << text;
    DebugLog(line.str());
}

void LogViewerErrorCode(ASErrorCode error, const char* text)
{
    char errorText[256];
    GetViewerErrorText(error, errorText, sizeof errorText);
    DebugLog(text);
    DebugLog("Error: ", errorText);
}
