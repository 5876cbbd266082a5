#pragma once
// What the upgrade dialog asks of the package installer: its texts and states, and the two jobs
// it starts. The program's calls go to the process's package installer; tests put their own.

#include "DString.h"

class InstallerCalls {
public:
    virtual ~InstallerCalls();
    virtual void DetectInstalledProducts() = 0;
    virtual bool IsBusy() const = 0;
    virtual bool CanUpgrade() const = 0;
    virtual bool CanUninstall() const = 0;
    // The installed versions separated by blanks, or "Not installed".
    virtual DString InstalledVersionsText() const = 0;
    // The progress lines of the running or last job, each ended by CR LF.
    virtual DString StatusText() const = 0;
    virtual void SetExtraArguments(const char* text) = 0;
    // Start a job on the installer's worker thread; false when it was refused (a job runs) or
    // could not start.
    virtual bool StartUpgrade() = 0;
    virtual bool StartUninstall() = 0;
};
