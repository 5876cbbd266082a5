// The options dialog comes with its own part of the program; until then the launch is logged
// and refused.
#include "ProgramDialogs.h"

#include "DebugLog.h"

int RunOptionsDialog()
{
    DebugLog("No switch given; the options dialog is not part of this build");
    return -1;
}
