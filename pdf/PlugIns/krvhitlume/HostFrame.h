#pragma once
// Calls into the viewer inside the viewer's exception frame. A viewer error longjmps back to the
// frame's mark and skips every destructor on the way, so the frame lives in a small shim that
// holds no object with a destructor; the C++ code above it sees an error code instead.

#include "ViewerPluginInterface.h"

#include <csetjmp>
#include <type_traits>

// Runs call() inside a viewer exception frame: 0 when it returned, else the error code the
// viewer raised. call may only call the viewer and store plain results through its captures.
template <typename Call>
ASErrorCode RunInHostFrame(const Call& call)
{
    static_assert(std::is_trivially_destructible<Call>::value, "a raise skips the call's destructor");
    ASExceptionFrame frame;
    ASPushExceptionFrame(&frame, &KrvRestoreByJump);
    if (setjmp(frame.jump) == 0) {
        call();
        ASPopExceptionFrame();
        return kASErrNone;
    }
    const ASErrorCode error = frame.errorCode;
    return error != kASErrNone ? error : kASErrGeneral;
}

// Logs "Adobe Reader error: " + error in hexadecimal + " in " + context + " calling " + callName
// + " error = " + the viewer's text of the error.
void ReportViewerError(ASErrorCode error, const char* context, const char* callName);
// Logs text, then "Error: " + the viewer's text of the error.
void LogViewerErrorCode(ASErrorCode error, const char* text);
