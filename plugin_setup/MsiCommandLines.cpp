/*
 * Builds the msiexec argument texts, log names and status lines from plain strings, without any
 * Windows call. The install and uninstall builders share AppendExtra, and the uninstall builder
 * also uses QuoteIfNeeded. Both result formatters pass the exit code through ClassifyMsiExitCode,
 * so 3010 and 1641 read as success with the restart note. Every char* input treats null as an
 * empty string.
 */
#include "MsiCommandLines.h"

const char kMsiPackage32[] = "KorvaneLumivex.msi";
const char kMsiPackage64[] = "KorvaneLumivex64.msi";
const char kOwnPackageVersion[] = "1.20.1053";
const char kMsiInstallLogPrefix[] = "Korvane_krvhitlume_Install_";
const char kMsiUninstallLogPrefix[] = "Korvane_krvhitlume_Uninstall_";

namespace {

const uint32 kRestartRequired = 3010; // ERROR_SUCCESS_REBOOT_REQUIRED
const uint32 kRestartStarted = 1641;  // ERROR_SUCCESS_REBOOT_INITIATED
const char kRestartNote[] = " A restart of Windows is needed to finish.";

void AppendExtra(DString& out, const char* extra)
{
    // A null or blank extra adds nothing, so no trailing space appears; extra "  " leaves out
    // unchanged, while extra "/qn" appends " /qn".
    DString text(extra ? extra : "");
    if (text.isBlank())
        return;
    out << ' ' << text;
}

} // namespace

const char* ChooseMsiPackage(bool has32, bool has64, int bits)
{
    if (has32 && !has64)
        return kMsiPackage32;
    if (has64 && !has32)
        return kMsiPackage64;
    // This line is reached when both packages or neither are present. With has32 and has64 both
    // false and bits 32 it still returns the 32-bit name, so callers must check that the file
    // exists.
    return bits == 64 ? kMsiPackage64 : kMsiPackage32;
}

void QuoteIfNeeded(DString& out, const char* text)
{
    const char* value = text ? text : "";
    out.clear();
    // Only the first character is tested: text that already starts with a quote is kept as it
    // stands, and an empty text becomes a pair of quotes.
    if (*value == '"') {
        out = value;
        return;
    }
    out << '"' << value << '"';
}

void MakeMsiLogFileName(DString& out, const char* prefix, const char* utcText, const char* uniquePart)
{
    out = prefix ? prefix : "";
    out << (utcText ? utcText : "");
    // makeValidFileName runs before the unique part and ".log" are added, so only the prefix and
    // the time pass through it.
    out.makeValidFileName();
    DString unique(uniquePart ? uniquePart : "");
    if (!unique.isBlank())
        out << '_' << unique;
    out << ".log";
}

void BuildMsiUninstallArguments(DString& out, const char* productCode, const char* logPath, const char* extra)
{
    DString quotedLog;
    QuoteIfNeeded(quotedLog, logPath);
    out = " /x ";
    out << (productCode ? productCode : "") << " /l*v " << quotedLog << " /qb";
    AppendExtra(out, extra);
}

void BuildMsiInstallArguments(DString& out, const char* packagePath, const char* logPath, const char* extra)
{
    out = " /i \"";
    out << (packagePath ? packagePath : "") << "\" /l*V \"" << (logPath ? logPath : "") << '"';
    AppendExtra(out, extra);
}

MsiExitKind ClassifyMsiExitCode(uint32 code)
{
    if (code == 0)
        return MsiExitKind::Success;
    if (code == kRestartRequired || code == kRestartStarted)
        return MsiExitKind::SuccessRestartNeeded;
    return MsiExitKind::Failure;
}

void FormatInstallResult(DString& out, uint32 code)
{
    switch (ClassifyMsiExitCode(code)) {
    case MsiExitKind::Success:
        out = "Installation complete.";
        break;
    case MsiExitKind::SuccessRestartNeeded:
        out = "Installation complete.";
        out << kRestartNote;
        break;
    case MsiExitKind::Failure:
        out = "Installation error: ";
        out.append(static_cast<int>(code));
        break;
    }
}

void FormatUninstallResult(DString& out, uint32 code)
{
    switch (ClassifyMsiExitCode(code)) {
    case MsiExitKind::Success:
        out = "OK";
        break;
    case MsiExitKind::SuccessRestartNeeded:
        out = "OK.";
        out << kRestartNote;
        break;
    case MsiExitKind::Failure:
        out = "   Uninstall error: ";
        out.append(static_cast<unsigned int>(code));
        break;
    }
}
