#pragma once
// KorvaneAppGlobals: the common module's process-wide record, built during static construction
// and destroyed at process exit, where it runs the temporary-file cleaner.

#include "CString.h"
#include "DString.h"
#include "FeatureSwitches.h"
#include "InternalDebug.h"
#include "TempFileDeleter.h"

class KorvaneAppGlobals {
public:
    // The debug settings, the program's short name, the registry root and the user's temporary
    // folder; then the process's DLL search made safe.
    KorvaneAppGlobals();
    // Runs the cleaner, then destroys the members.
    ~KorvaneAppGlobals();
    KorvaneAppGlobals(const KorvaneAppGlobals&) = delete;
    KorvaneAppGlobals& operator=(const KorvaneAppGlobals&) = delete;

    FeatureSwitchTable featureSwitches;
    AppDebugSettings debugSettings;
    CTempFileDeleter tempFileDeleter;
    CString tempFolder;
    CString programShortName;
    DString registryRoot;
};

// The process's record (the options program defines it).
KorvaneAppGlobals& AppGlobals();
