// The banner that opens a program's log, and its environment line.
#include "DiagnosticDumps.h"

#include "DDateTime.h"
#include "DebugLog.h"
#include "FileSystem.h"
#include "VersionInfoEx.h"

namespace {

// The version and build number that AppendLogBannerIdentification writes into the identification
// line.
const char* const kLibraryVersion = "1.0";
const char* const kBuildNumber = "1";

// A function-local static, so the name exists on first use whichever function reaches it first; it
// is blank until SetLogBannerProductName is called.
DString& ProductName()
{
    static DString name;
    return name;
}

void LogRule(CDebugLog& log)
{
    log.Log("========================================================================================");
}

} // namespace

void SetLogBannerProductName(const char* name)
{
    ProductName() = name ? name : "";
}

void AppendLogBannerIdentification(DString& out)
{
    DString program;
    GetProgramPath(program);
    DString fileName;
    program.getFileName(fileName);
    // Without a product name, the program file's name without its extension is used: "tool.exe"
    // gives "tool (tool.exe) Windows 64-bit ...".
    if (ProductName().isBlank()) {
        DString bare(fileName);
        bare.setExtension("");
        out << bare;
    } else {
        out << ProductName();
    }
    out << " (" << fileName << ") Windows 64-bit x64 Unicode GCC " << __VERSION__ << " Version " << kLibraryVersion
        << " Build " << kBuildNumber << " (" << __DATE__ << ' ' << __TIME__ << ")  ";
}

void AppendWindowsVersionText(DString& out)
{
    VersionInfoEx version;
    out << version.getName() << ' ' << version.getText();
}

void LogEnvironment()
{
    LogEnvironment(MainDebugLog());
}

void LogEnvironment(CDebugLog& log)
{
    // Nothing is read or formatted for a log that is off.
    if (!log.isOn())
        return;
    DString text;
    AppendWindowsVersionText(text);
    log.Log("Environment: ", text.str());
}

void WriteLogBanner()
{
    WriteLogBanner(MainDebugLog());
}

void WriteLogBanner(CDebugLog& log)
{
    if (!log.isOn())
        return;
    LogRule(log);
    // Both timestamps come from the same moment, one as UTC text and one in local format.
    DDateTime now;
    now.setToUtcNow();
    DString utc;
    now.appendUtcText(utc);
    DString local;
    now.formatLocal(local);
    DString identification;
    AppendLogBannerIdentification(identification);
    log.Log(identification.str());
    LogEnvironment(log);
    // The start line goes to the current debug log, which may differ from log; it is skipped when
    // there is none.
    if (CDebugLog* current = CurrentDebugLog()) {
        DString started("Log started:  ");
        started << utc << " Local: " << local;
        current->Log(started.str());
    }
    LogRule(log);
    // The log's banner text gets its own section between rules only when something besides white
    // space remains after trimming.
    DString banner(log.bannerText());
    banner.trim();
    if (!banner.isBlank())
        log.Log(banner.str());
    LogRule(log);
}
