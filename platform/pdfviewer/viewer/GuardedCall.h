#pragma once
// Calls into a plug-in inside an exception frame of the viewer's own: an error the plug-in does
// not catch ends the call and becomes a problem line, and a plug-in that leaves frames pushed
// gets its frame stack put back.

#include "Viewer.h"
#include "ViewerPluginInterface.h"

#include <csetjmp>

void ReportEscapedError(Viewer& viewer, const char* what, ASErrorCode code);
void ReportUnbalancedFrames(Viewer& viewer, const char* what);

// True when call returned; false when an error escaped it.
template <typename Call>
bool GuardedCall(const char* what, Call&& call)
{
    Viewer& viewer = Viewer::current();
    ASExceptionFrame* const outer = viewer.frameTop;
    ASExceptionFrame frame{};
    frame.previous = outer;
    frame.restore = KrvRestoreByJump;
    viewer.frameTop = &frame;
    if (setjmp(frame.jump) == 0) {
        call();
        const bool balanced = viewer.frameTop == &frame;
        viewer.frameTop = outer;
        if (!balanced)
            ReportUnbalancedFrames(viewer, what);
        return true;
    }
    viewer.frameTop = outer;
    ReportEscapedError(viewer, what, frame.errorCode);
    return false;
}
