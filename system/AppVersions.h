#pragma once
// Versions of other software on the machine, read from the registry and written to the debug
// log: the mail program, the browser (also from a user-agent text) and the web server.

#include "DString.h"

// What the registry says about the installed mail program; everything is read at construction.
class CMicrosoftOutlookInfo {
public:
    CMicrosoftOutlookInfo();
    // Appends "Outlook 16  (Office 2016)  64-bit (name of the default mail program)", or
    // "Outlook not installed".
    void getDescription(DString& out) const;

    // 1 when a version was found, else 0.
    int32 installed = 0;
    int32 majorVersion = 0;
    bool is64Bit = false;
    bool isDefaultMailClient = false;
    // The registry value "Bitness" as read.
    DString bitnessText;
    DString mailClientName;
};

// " (Office 2016)" and its kin for the major versions 10 to 16; "" for others.
const char* OfficeNameOfVersion(int32 majorVersion);
// The number after the last "." of a CurVer text ("Outlook.Application.16" -> 16); 0 when there
// is none or it is the first character.
int32 VersionFromCurVer(const char* curVer);
// The mail program named is the one described above and not its cut-down namesake.
bool IsOutlookMailClientName(const char* name);
// The major version from the registry's CurVer of the application object; 0 when missing.
int GetOutlookMajorVersion();

// The browser's major version from the registry's "Version" text: 10 for "9.10..." (which the
// later versions write there), else its leading number.
int InternetExplorerVersionFromText(const char* version);
// InternetExplorerVersionFromText of the installed browser, logged; 0 when it is not installed.
int GetInternetExplorerVersion();
// The browser's major version from a user-agent text; 0 when it names none.
int GetIEVersionFromUserAgent(const char* userAgent);
// Runs GetIEVersionFromUserAgent over known samples, logging each; 0 when all pass, else -1
// with the first failure appended to errors.
int TestUserAgentDetection(DString& errors);

// The web server's major version from the registry, logged; 0 when it is not installed.
int GetIISVersion();
