#pragma once
// The texts of the package installer that need no Windows call: which package to take from a
// folder, the msiexec arguments for an install and an uninstall, the names of their logs and
// what an msiexec exit code means.

#include "DString.h"
#include "Types.h"

// The package for 32-bit viewers and the one for 64-bit viewers.
extern const char kMsiPackage32[];
extern const char kMsiPackage64[];
// The program's own version, the ceiling of an automatic upgrade's uninstall pass.
extern const char kOwnPackageVersion[];
// The name prefixes of the msiexec logs.
extern const char kMsiInstallLogPrefix[];
extern const char kMsiUninstallLogPrefix[];

// Only one package present: that one. Both or neither: the 64-bit package when the associated
// viewer is 64-bit (bits 64), else the 32-bit one.
const char* ChooseMsiPackage(bool has32, bool has64, int bits);

// out = text when it starts with '"', else text in double quotes.
void QuoteIfNeeded(DString& out, const char* text);

// prefix + utcText ("2026-12-14 23:01:05Z"), made a valid file name (colons become '_'), then
// "_" + uniquePart unless that is blank, then ".log".
void MakeMsiLogFileName(DString& out, const char* prefix, const char* utcText, const char* uniquePart);

// " /x " code " /l*v " log (quoted unless it is) " /qb", then " " extra when extra is not blank.
void BuildMsiUninstallArguments(DString& out, const char* productCode, const char* logPath, const char* extra);
// " /i " "package" " /l*V " "log", then " " extra when extra is not blank. Without extra
// arguments msiexec shows its full interface.
void BuildMsiInstallArguments(DString& out, const char* packagePath, const char* logPath, const char* extra);

// What an msiexec exit code says.
enum class MsiExitKind {
    Success,
    // 3010 (a restart is required) and 1641 (the installer started a restart): done, but the
    // change is complete only after Windows restarts.
    SuccessRestartNeeded,
    Failure,
};
MsiExitKind ClassifyMsiExitCode(uint32 code);

// The status lines of an install and of one uninstall: "Installation complete.", the same with
// the restart note, or "Installation error: " and the code in signed decimal; "OK", "OK" with
// the restart note, or "   Uninstall error: " and the code in unsigned decimal.
void FormatInstallResult(DString& out, uint32 code);
void FormatUninstallResult(DString& out, uint32 code);
