#pragma once
// Diagnostic blocks for status reports and the log: file searches, registry dumps in the shape of
// a registry export file, single registry values as bracketed lines, and the log's banner.

#include "DString.h"
#include "DStringList.h"

#include <windows.h>

// Appends the full paths of the regular files below folder whose names match pattern ('*', '?',
// case ignored), depth first. Folders reached through a junction or link are never entered.
void FindFilesRecursive(const char* folder, const char* pattern, DStringList& out);

// "HKEY_..." at the start of path, case ignored.
bool HasRegistryRootPrefix(const char* path);
// Unless out already holds text: the root's name and '\' (unless path names its root itself),
// then path.
void AppendRegistryDisplayPath(HKEY root, const char* path, DString& out);
// The key and everything below it as a registry export: "[path] = \"default\"", then each named
// value (dword values unquoted, texts quoted with '"' escaped), an empty line, then the subkeys.
// Keys that cannot be opened are left out. Lines end in a bare line feed.
void DumpRegistryKey(HKEY root, const char* path, DString& out, const char* displayPath);
// As DumpRegistryKey without the default values; a key that cannot be opened gets the line
// "    Open failed, error = " and its error code.
void DumpRegistryTree(HKEY root, const char* path, DString& out);
// The same with the text shown for the key: displayPath as it is, or, when blank, built there
// from the root's name (for HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER), '\' and path.
void DumpRegistryTree(HKEY root, const char* path, DString& out, DString& displayPath);
// "[HKEY_LOCAL_MACHINE\policyPath] bUseWhitelistConfigFile = n"; nothing when the key is missing.
void ReportWhitelistFlag(const char* policyPath, DString& out);
// "[keyPath] valueName = text" for a path that starts with its root's name; nothing when the key
// is missing.
void ReportRegistryValue(const char* keyPath, const char* valueName, DString& out);

// The Windows name and version text, e.g. "Windows 10 [10.00 Build 19045]".
void AppendWindowsVersionText(DString& out);
class CDebugLog;

// "Environment: " and the Windows version text into the main log, or into log.
void LogEnvironment();
void LogEnvironment(CDebugLog& log);
// The banner that opens a program's log: rules of 88 '=', the identification line, the
// environment line, "Log started:  " with UTC and local time, and the log's banner text.
void WriteLogBanner();
// The same banner in another log (the plug-in's and the browser helper's).
void WriteLogBanner(CDebugLog& log);
// The product name that begins the banner's identification line (the program's file name until a
// program sets it), followed by the file name, platform, build tool, version and build date.
void SetLogBannerProductName(const char* name);
void AppendLogBannerIdentification(DString& out);
