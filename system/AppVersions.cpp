/*
 * Reads version facts about other installed software from the registry and derives major versions
 * from version texts and browser user-agent strings. Small pure helpers do the parsing, so they
 * can be run against fixed samples. The registry readers and the CMicrosoftOutlookInfo constructor
 * feed those helpers what they read and log the results. CMicrosoftOutlookInfo fills every field
 * in its constructor, so getDescription only formats values already gathered.
 */
#include "AppVersions.h"

#include "DRegistryKey.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "ProcessInfo.h"

#include <cstdlib>
#include <cstring>

namespace {

// The number by the atoi rules after the first marker in text; 0 when the marker is missing.
int NumberAfter(const char* text, const char* marker)
{
    // strstr finds the first occurrence, so a repeated marker later in the text is ignored. atoi
    // stops at the first non-digit, turning "7.0" into 7.
    const char* found = text ? std::strstr(text, marker) : nullptr;
    return found ? std::atoi(found + std::strlen(marker)) : 0;
}

// One row of the self-test table: the version GetIEVersionFromUserAgent must return for the text.
struct UserAgentSample {
    int expected;
    const char* userAgent;
};

// Covers each decision path of GetIEVersionFromUserAgent: an MSIE token, an rv: revision above 10,
// Trident 6 and 7 without rv, and Trident 8 falling through to trident + 4 (= 12).
const UserAgentSample kUserAgentSamples[] = {
    {11, "Mozilla/5.0 (Windows NT 6.1; Trident/7.0; rv:11.0) like Gecko"},
    {10, "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; Trident/6.0)"},
    {9, "Mozilla/5.0 (Windows; U; MSIE 9.0; WIndows NT 9.0; en-US))"},
    {8, "Mozilla/5.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; en-US)"},
    {7, "Mozilla/5.0 (Windows; U; MSIE 7.0; Windows NT 6.0; en-US)"},
    {6, "Mozilla/4.0 (compatible; MSIE 6.1; Windows XP; .NET CLR 1.1.4322; .NET CLR 2.0.50727)"},
    {12, "Mozilla/5.0 (Windows NT 6.1; Trident/7.0; rv:12.0) like Gecko"},
    {11, "Mozilla/5.0 (Windows NT 6.1; Trident/7.0) like Gecko"},
    {12, "Mozilla/5.0 (Windows NT 6.1; Trident/8.0) like Gecko"},
};

} // namespace

const char* OfficeNameOfVersion(int32 majorVersion)
{
    switch (majorVersion) {
    case 10:
        return " (Office XP)";
    case 11:
        return " (Office 2003)";
    case 12:
        return " (Office 2007)";
    case 14:
        return " (Office 2010)";
    case 15:
        return " (Office 2013)";
    case 16:
        return " (Office 2016)";
    default:
        return "";
    }
}

int32 VersionFromCurVer(const char* curVer)
{
    // strrchr takes the last dot, so "Outlook.Application.16" gives "16" and earlier dots are
    // skipped.
    const char* dot = curVer ? std::strrchr(curVer, '.') : nullptr;
    // A text without a dot, or whose only dot is its first character, yields 0, which the callers
    // treat as not installed.
    if (!dot || dot == curVer)
        return 0;
    return std::atoi(dot + 1);
}

bool IsOutlookMailClientName(const char* name)
{
    return name && std::strstr(name, "Outlook") && !std::strstr(name, "Express");
}

void CMicrosoftOutlookInfo::getDescription(DString& out) const
{
    if (majorVersion <= 0) {
        out << "Outlook not installed";
        return;
    }
    // OfficeNameOfVersion's text starts with its own blank, so two blanks precede it. Versions it
    // does not know, such as 13, add nothing there.
    out << "Outlook " << majorVersion << ' ' << OfficeNameOfVersion(majorVersion) << "  ";
    out << (is64Bit ? "64-bit " : "32-bit ") << '(' << mailClientName << ')';
}

int InternetExplorerVersionFromText(const char* version)
{
    if (!version)
        return 0;
    // Checked before atoi, which would read "9.10" as 9.
    if (std::strncmp(version, "9.10", 4) == 0)
        return 10;
    return std::atoi(version);
}

int GetIEVersionFromUserAgent(const char* userAgent)
{
    if (!userAgent)
        return 0;
    // A result of 0 stands for an absent marker, since NumberAfter returns 0 when the marker is
    // missing.
    const int trident = NumberAfter(userAgent, "Trident/");
    const int msie = NumberAfter(userAgent, "MSIE ");
    // An MSIE token wins over Trident, e.g. "MSIE 10.0; ... Trident/6.0" gives 10.
    if (msie != 0)
        return msie;
    if (trident == 0)
        return 0;
    const int revision = NumberAfter(userAgent, "rv:");
    // Only a revision above 10 is taken, so "rv:11.0" gives 11. A missing or smaller rv: falls
    // back to the Trident mapping.
    if (revision > 10)
        return revision;
    if (trident == 6)
        return 10;
    if (trident == 7)
        return 11;
    // Engine numbers above 7 keep the offset of 4 seen at 7 -> 11, so Trident/8.0 gives 12.
    // Trident below 6 without MSIE gives 0.
    return trident > 7 ? trident + 4 : 0;
}

int TestUserAgentDetection(DString& errors)
{
    for (const UserAgentSample& sample : kUserAgentSamples) {
        const int found = GetIEVersionFromUserAgent(sample.userAgent);
        // Each sample is logged before it is checked, so the log shows every text tried up to the
        // failing one.
        DebugLog(sample.userAgent, static_cast<int32>(found));
        if (found != sample.expected) {
            errors << "Incorrect user agent detected: " << sample.expected << " != " << found << ' '
                   << sample.userAgent;
            return -1;
        }
    }
    return 0;
}

CMicrosoftOutlookInfo::CMicrosoftOutlookInfo()
{
    CDebugLogScope scope("CMicrosoftOutlookInfo", "");
    majorVersion = GetOutlookMajorVersion();
    DebugLog("Major version: ", majorVersion);
    if (majorVersion > 0) {
        installed = 1;
        // Bitness is looked up only on 64-bit Windows; otherwise is64Bit keeps its default false.
        if (IsWindows64Bit()) {
            DebugLog("x64 Windows, checking bitness");
            DString path("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Office\\");
            path << majorVersion << ".0\\Outlook";
            DRegistryKey key;
            // The 64-bit registry view is tried first. When it cannot be opened or holds no
            // Bitness value, the 32-bit view of the same path (e.g. ...\Office\16.0\Outlook) is
            // tried.
            if (key.open(nullptr, path.str(), KEY_WOW64_64KEY) == 0)
                key.readString("Bitness", bitnessText);
            if (bitnessText.isBlank() && key.open(nullptr, path.str(), KEY_WOW64_32KEY) == 0)
                key.readString("Bitness", bitnessText);
            // Any text containing "64" counts as 64-bit; an empty or unread value leaves is64Bit
            // false.
            is64Bit = bitnessText.contains("64");
            DebugLog("Bitness: ", bitnessText.str());
        }
    }
    DRegistryKey mail;
    const char* kMailClients = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail";
    // Here the 32-bit view is tried first and the 64-bit view only when that open fails. Without
    // either, mailClientName stays empty and isDefaultMailClient false.
    if (mail.open(nullptr, kMailClients, KEY_WOW64_32KEY) == 0 || mail.open(nullptr, kMailClients, KEY_WOW64_64KEY) == 0)
        mail.readDefaultString(mailClientName);
    isDefaultMailClient = IsOutlookMailClientName(mailClientName.str());
}

int GetOutlookMajorVersion()
{
    DString curVer;
    // Any nonzero result from ReadRegistryString is taken as a missing value and gives 0.
    if (ReadRegistryString("HKEY_CLASSES_ROOT\\Outlook.Application\\CurVer", nullptr, curVer) != 0)
        return 0;
    return VersionFromCurVer(curVer.str());
}

int GetInternetExplorerVersion()
{
    DRegistryKey key;
    if (key.open("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Internet Explorer") != 0)
        return 0;
    DString version;
    key.readString("Version", version);
    const int major = InternetExplorerVersionFromText(version.str());
    // Texts starting "9.10" are returned without a log line.
    if (std::strncmp(version.str(), "9.10", 4) != 0)
        DebugLog("Internet Explorer Version: ", static_cast<int32>(major));
    return major;
}

int GetIISVersion()
{
    DRegistryKey key;
    if (key.open("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\InetStp") != 0)
        return 0;
    DString major;
    key.readString("MajorVersion", major);
    const int version = major.toInt();
    DebugLog("IIS  Version: ", static_cast<int32>(version));
    return version;
}
