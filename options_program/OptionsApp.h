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

// Exit codes: every switch's job done (or the options dialog shown and closed); a job failed (or
// the options dialog could not be shown).
enum : int { kExitDone = 0, kExitFailed = 1 };
