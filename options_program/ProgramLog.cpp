/*
 * Names the log from the command line, starts it, writes the banner, and adds the command line,
 * the program folder and its listing only while the debug log is on.
 */
#include "ProgramLog.h"

#include "CommandLine.h"
#include "DebugLog.h"
#include "DiagnosticDumps.h"
#include "FileSystem.h"
#include "UrlForLog.h"

void StartProgramLog(const char* commandLine)
{
    DString name;
    BuildProgramLogName(commandLine, name);
    StartLogging(name.str());
    WriteLogBanner();
    if (!IsDebugLogOn())
        return;
    DString shown;
    AppendUrlForLog(shown, commandLine);
    DebugLog("Command-line options:", shown.str());
    DString folder;
    GetProgramFolder(folder);
    DebugLog("Startup folder:", folder.str());
    DebugLogDirectory(folder.str());
}
