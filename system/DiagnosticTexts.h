#pragma once
// Small diagnostic texts for the plug-in's and the browser helper's logs.

#include "DString.h"
#include "Types.h"

#include <windows.h>

// For each of USERDOMAIN, USERNAME, USERPROFILE, SystemRoot, COMPUTERNAME and TEMP that is set and
// not blank: name = "value", the entries separated by "; ".
void DebugLogEnvironment(DString& out);
// Lines of 32 bytes: indent blanks, the offset ("0000: "), two hex digits a byte and a blank
// after every fourth byte; lines end in CR LF.
void AppendHexDump(DString& out, const uint8* bytes, int64 length, int indent);
// label, ": " and the bytes as two hex digits each.
void AppendHexBytes(DString& out, const char* label, const uint8* bytes, int64 count);
// "[root\keyPath] name = text" (the root's name added when keyPath does not start with "HKEY_").
void AppendRegistryValue(HKEY root, const char* keyPath, const char* name, DString& out);
// When the log is on: "<tag fileName>", the file's text, "</tag fileName>"; a file that cannot be
// read or is blank gives "Error: " with the last error and "Message: " with its text instead.
void DebugLogFile(const char* fileName, const char* tag);
