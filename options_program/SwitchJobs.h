#pragma once
// The jobs of the options program's switches. Each answers whether it succeeded; the program's
// exit code is non-zero when one did not.

#include "CommandLine.h"

// Carries out one switch; false when its job failed or is not available in this build.
// "/remove" fails when a version stays installed; "/setup" and "/autosetup" unless the package was
// found beside the program and the program's own version (or a newer one) is installed afterwards.
bool RunSwitch(const SwitchAction& action);

// The status report written to fileName (relative: against the current folder), replacing it.
bool WriteStatusReport(const char* fileName);
