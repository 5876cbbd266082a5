#pragma once
// The options program's application object.

#include "CWinApp.h"

class Ckrvhitlume_cfgApp : public CWinApp {
public:
    Ckrvhitlume_cfgApp();

    // Common controls, OLE, the registry key, the framework's flags, the log, then the switches
    // in command-line order. Always FALSE: the program ends after it.
    BOOL InitInstance() override;
};

// Exit codes: every switch's job done; a job failed; no switch given (the options dialog is not
// part of this build).
enum : int { kExitDone = 0, kExitFailed = 1, kExitNoSwitch = 2 };
