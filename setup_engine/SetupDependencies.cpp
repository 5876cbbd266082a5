/*
 * Runs the setup's helper programs. LaunchCommand resolves a program path, starts it through
 * CProcessLauncher, and records the command line, launch error and exit code for its callers to
 * read after run. InstallDependency skips a prerequisite whose registry-recorded version already
 * meets the needed one. Otherwise it picks the 64-bit or 32-bit installer, accepts it only as a
 * plain file inside the source folder, and waits for it to finish. InstallVcRedistributable starts
 * the runtime installer from the given folder, or from the module's folder when none is given, and
 * logs its exit code.
 */
#include "SetupState.h"

#include "DebugLog.h"
#include "DebugLogScope.h"
#include "DRegistryKey.h"
#include "ProcessInfo.h"
#include "ProcessLauncher.h"
#include "SetupPaths.h"

#include <cwchar>

void LaunchCommand::run(bool wait)
{
    // An empty working folder means the folder of the running module, so a command built without
    // one still starts in a known place.
    if (workingFolder.IsEmpty())
        ::GetModuleFolder(workingFolder);
    CProcessLauncher launcher;
    launcher.workingFolder = workingFolder;
    // Only full paths are started: system programs from the system folder, others as given
    // (a relative name is refused, never searched for).
    CString name = program;
    // A program starting with a double quote loses its first and last character before the
    // launcher sees it; QuotedIfNeeded adds quoting back only for the logged command line.
    if (name.GetAt(0) == L'"' && name.GetLength() >= 2)
        name = name.Mid(1, name.GetLength() - 2);
    if (systemProgram)
        launcher.setSystemProgram(name);
    else
        launcher.program = name;
    launcher.arguments = arguments;
    // Built from launcher.program rather than program, so the logged line shows the path after
    // setSystemProgram has resolved it.
    commandLine = QuotedIfNeeded(launcher.program) + L" " + arguments;
    DebugLog(L"Launch: ", commandLine);
    // The launcher gives any other extension ".exe": the file checked and named in the log would
    // not be the file run, so only names it runs unchanged are started.
    const DString programName = Utf8(launcher.program);
    const bool runsUnchanged = programName.hasExtension("exe") || programName.hasExtension("bat");
    if (!runsUnchanged || !launcher.launch(false, nullptr)) {
        // A refused extension is reported as ERROR_BAD_EXE_FORMAT without calling launch, so
        // launchError is nonzero in both failure cases and callers test only that.
        launchError = runsUnchanged ? launcher.lastError : ERROR_BAD_EXE_FORMAT;
        wchar_t text[64];
        swprintf(text, 64, L"%d (0x%x)", launchError, static_cast<unsigned>(launchError));
        DebugLog(L"   Launch failed, Error = ", text);
        return;
    }
    launchError = 0;
    if (!wait)
        return;
    // Set to -1 before waiting; when wait is false exitCode is left untouched, and only
    // launchError tells the outcome.
    exitCode = -1;
    launcher.waitForExit();
    exitCode = launcher.exitCode;
    DebugLog("   Launch succeeded.");
}

void InstallDependency(const wchar_t* sourceFolder, const ItemDependency& dependency)
{
    DString detail(dependency.exe32);
    detail.append(' ');
    detail.append(dependency.exe64);
    CDebugLogScope scope("InstallDependency", detail.str());
    DebugLog("Checking dependency", dependency.versionRegKey.str(), dependency.versionRegValue.str());
    // A blank versionNeeded skips the registry check entirely, so the installer runs every time.
    if (!dependency.versionNeeded.isBlank()) {
        DString found;
        if (ReadRegistryString(dependency.versionRegKey.str(), dependency.versionRegValue.str(), found) != 0) {
            DString error;
            error.appendHex(static_cast<unsigned int>(GetLastError()));
            DebugLog("Registry value could not be read: ", error.str());
            found.clear();
        }
        DebugLog("    Version needed:", dependency.versionNeeded.str(), "Found:", found.str());
        int32 needed[4];
        int32 have[4];
        ParseFourPartVersion(needed, dependency.versionNeeded.str());
        ParseFourPartVersion(have, found.str());
        // Example: needed "14.0.24215" gives 14,0,24215,0 and found "14.0.24212.0" gives
        // 14,0,24212,0, which compares lower, so the installer runs.
        if (CompareFourPartVersions(have, needed) >= 0) {
            DebugLog("    Version requirement satisfied -- dependency will not be installed");
            return;
        }
    }
    DebugLog(L"Installing dependency from source folder", sourceFolder);
    const DString* installer = &dependency.exe32;
    // A non-blank exe64 replaces exe32 rather than adding to it; on 32-bit Windows such a
    // dependency is skipped entirely, even when exe32 is also set.
    if (!dependency.exe64.isBlank()) {
        if (!IsWindows64Bit()) {
            DebugLog("    Skipping 64-bit dependency because Windows is 32-bit.");
            return;
        }
        installer = &dependency.exe64;
    }
    // The installer is named by a configuration file: it must be a file inside the setup folder,
    // reached through no link.
    const CString name = Utf16(installer->str());
    const CString path = JoinSetupPath(sourceFolder, name);
    // Refuses names with "..", drive or device parts, wildcards or stream colons, any link along
    // the path, and anything that is not an existing regular file.
    if (!IsPlainFileInFolder(sourceFolder, name)) {
        DebugLog(L"    Dependency installer refused (not a file inside the setup folder): ", name);
        return;
    }
    LaunchCommand command;
    command.program = path;
    command.arguments = Utf16(dependency.args.str());
    command.workingFolder = sourceFolder;
    // Waits for each installer, so dependencies install one after another; the exit code is not
    // examined, and only a launch failure is logged.
    command.run(true);
    if (command.launchError != 0) {
        DString error;
        error.appendHex(command.launchError);
        DebugLog("    Dependency installation FAILED - error =", error.str());
    }
}

void InstallVcRedistributable(const wchar_t* folder)
{
    DebugLog(L"Installing VC Redist from ", folder ? folder : L"");
    DebugLog("Launching vcredist_x86.exe");
    CString source(folder);
    // A single blank counts as no folder and falls back to the module's folder.
    if (source.IsEmpty() || source == L" ")
        ::GetModuleFolder(source);
    LaunchCommand command;
    command.program = source + L"\\vcredist_x86.exe";
    command.workingFolder = source;
    command.run(true);
    DebugLog(L"Launch: ", command.commandLine);
    // The exit code is only logged; nothing here acts on it.
    DebugLog("vcredist_x86.exe returned", command.exitCode);
}
