#include "ProgramLog.h"

#include "CommandLine.h"
#include "DebugLog.h"
#include "DiagnosticDumps.h"
#include "FileSystem.h"

void StartProgramLog(const char* commandLine)
{
    DString name;
    BuildProgramLogName(commandLine, name);
    StartLogging(name.str());
    WriteLogBanner();
    if (!IsDebugLogOn())
        return;
    DebugLog("Command-line options:", commandLine);
    DString folder;
    GetProgramFolder(folder);
    DebugLog("Startup folder:", folder.str());
    DebugLogDirectory(folder.str());
}
