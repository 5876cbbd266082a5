/*
 * Builds small diagnostic texts: environment variables, hex dumps, a registry value line, and a
 * file's text framed by markers in the debug log. The builders only append to out and never clear
 * it.
 */
#include "DiagnosticTexts.h"

#include "DRegistryKey.h"
#include "DebugLog.h"
#include "DiagnosticDumps.h"
#include "NumberFormat.h"

namespace {
const char kHex[] = "0123456789abcdef";
} // namespace

void DebugLogEnvironment(DString& out)
{
    const char* const names[] = {"USERDOMAIN", "USERNAME", "USERPROFILE", "SystemRoot", "COMPUTERNAME", "TEMP"};
    bool first = true;
    for (const char* name : names) {
        DString value;
        // Variables that cannot be read are skipped; the separator goes before every entry but the
        // first, so no "; " trails.
        if (!value.getEnvironmentVariable(name))
            continue;
        if (!first)
            out << "; ";
        out << name << " = \"" << value << '"';
        first = false;
    }
}

void AppendHexDump(DString& out, const uint8* bytes, int64 length, int indent)
{
    if (!bytes || length <= 0)
        return;
    // Each line covers 32 bytes and the last may be shorter: 40 bytes give two lines, the second
    // holding bytes 32 to 39.
    for (int64 line = 0; line < length; line += 32) {
        for (int i = 0; i < indent; ++i)
            out << ' ';
        char offset[16];
        FormatInt64Padded(line, offset, 4, '0', 16);
        out << offset << ": ";
        for (int64 i = line; i < length && i < line + 32; ++i) {
            out << kHex[bytes[i] >> 4] << kHex[bytes[i] & 15];
            // A blank follows bytes 3, 7, … 31 of each line, so a full line ends in a blank before
            // CR LF.
            if ((i - line) % 4 == 3)
                out << ' ';
        }
        out << "\r\n";
    }
}

void AppendHexBytes(DString& out, const char* label, const uint8* bytes, int64 count)
{
    out << TextOrEmpty(label) << ": ";
    // Null bytes give only the label and ": ".
    for (int64 i = 0; bytes && i < count; ++i)
        out << kHex[bytes[i] >> 4] << kHex[bytes[i] & 15];
}

void AppendRegistryValue(HKEY root, const char* keyPath, const char* name, DString& out)
{
    DString display;
    AppendRegistryDisplayPath(root, keyPath, display);
    DString text;
    // The result of the read is not checked; the line is written with whatever text holds.
    ReadRegistryString(root, keyPath, name, text);
    out << '[' << display << "] " << TextOrEmpty(name) << " = " << text;
}

void DebugLogFile(const char* fileName, const char* tag)
{
    if (!IsDebugLogOn())
        return;
    DString open("<");
    // tag and fileName are joined directly, without a blank between them.
    open << TextOrEmpty(tag) << TextOrEmpty(fileName) << '>';
    DString close("</");
    close << TextOrEmpty(tag) << TextOrEmpty(fileName) << '>';
    DebugLog(open.str());
    DString text;
    if (text.loadFromFile(fileName, -1) != 0 || text.isBlank()) {
        const uint32 error = GetLastError();
        DString message;
        message.setSystemErrorText(static_cast<int>(error));
        DebugLog("Error: ", static_cast<int64>(error));
        DebugLog("Message: ", message.str());
    } else {
        DebugLog(text.str());
    }
    DebugLog(close.str());
}
