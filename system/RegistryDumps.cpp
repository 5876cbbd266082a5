// Registry keys and values written as report text.
#include "DiagnosticDumps.h"

#include "DRegistryKey.h"
#include "TextCompare.h"

namespace {

bool BeginsWithNoCase(const char* text, const char* prefix)
{
    // A null text never matches; the comparison ignores case.
    return text && DString(text).startsWithNoCase(prefix);
}

const char* RootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    // Other roots give an empty name, so display paths carry no root prefix.
    return "";
}

void AppendValueText(DString& out, const char* text)
{
    // Text beginning "dword:" is written bare; any other text is quoted, with a backslash before
    // each quote. Example: a"b becomes "a\"b".
    if (BeginsWithNoCase(text, "dword:")) {
        out << text;
        return;
    }
    out << '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"')
            out << '\\';
        out << *p;
    }
    out << '"';
}

void DumpKey(HKEY root, const char* path, DString& out, const DString& display, bool withDefault,
             bool reportOpenFailure)
{
    DRegistryKey key;
    // The reportOpenFailure flag decides between silence and a header line carrying the error.
    if (key.open(root, path) != 0) {
        if (reportOpenFailure) {
            out << '[' << display << "]\n    Open failed, error = ";
            out.append(key.lastError());
            out << '\n';
        }
        return;
    }
    out << '[' << display << ']';
    if (withDefault) {
        DString value;
        // The default value is shown only when it is read and not blank.
        if (key.readDefaultString(value) == 0 && !value.isBlank())
            out << " = \"" << value << '"';
    }
    out << '\n';
    DStringList names;
    DStringList values;
    key.enumValues(names, values);
    for (int i = 0; i < names.count(); ++i) {
        out << "    \"" << names.item(i) << "\" = ";
        AppendValueText(out, values.item(i));
        out << '\n';
    }
    out << '\n';
    DString subkey;
    // Subkeys are enumerated until any nonzero result.
    for (int index = 0; key.enumSubkey(index, subkey) == 0; ++index) {
        DString subDisplay(display);
        subDisplay << '\\' << subkey;
        // The open key's handle serves as root, so each subkey name is opened relative to it, and
        // its display path is extended by one level.
        DumpKey(key.handle(), subkey.str(), out, subDisplay, withDefault, reportOpenFailure);
    }
}

} // namespace

bool HasRegistryRootPrefix(const char* path)
{
    return BeginsWithNoCase(path, "HKEY_");
}

void AppendRegistryDisplayPath(HKEY root, const char* path, DString& out)
{
    // A display path that is already filled is left unchanged. Example: HKEY_LOCAL_MACHINE with
    // Software\X gives HKEY_LOCAL_MACHINE\Software\X; a path starting with HKEY_ is copied as is.
    if (!out.isBlank())
        return;
    if (!HasRegistryRootPrefix(path)) {
        out << RootName(root);
        if (!out.isEmpty())
            out << '\\';
    }
    if (path)
        out << path;
}

void DumpRegistryKey(HKEY root, const char* path, DString& out, const char* displayPath)
{
    if (!path || IsBlank(path))
        return;
    DString display;
    if (displayPath && !IsBlank(displayPath))
        display = displayPath;
    else
        AppendRegistryDisplayPath(root, path, display);
    // Shows default values and writes nothing for a key that cannot be opened; DumpRegistryTree
    // does the opposite.
    DumpKey(root, path, out, display, true, false);
}

void DumpRegistryTree(HKEY root, const char* path, DString& out)
{
    DString display;
    DumpRegistryTree(root, path, out, display);
}

void DumpRegistryTree(HKEY root, const char* path, DString& out, DString& displayPath)
{
    if (!path || !*path)
        return;
    // A caller's non-blank display is kept; a blank one is built here and, being a reference, is
    // seen by the caller.
    if (displayPath.isBlank()) {
        displayPath = RootName(root);
        if (!displayPath.isEmpty())
            displayPath << '\\';
        displayPath << path;
    }
    DumpKey(root, path, out, displayPath, false, true);
}

void ReportWhitelistFlag(const char* policyPath, DString& out)
{
    DString display;
    if (!HasRegistryRootPrefix(policyPath))
        display << "HKEY_LOCAL_MACHINE\\";
    display << (policyPath ? policyPath : "");
    DRegistryKey key;
    // A key that cannot be opened writes nothing; the header is written before the read, so a
    // failed read leaves no number after "= ".
    if (key.open(HKEY_LOCAL_MACHINE, policyPath) != 0)
        return;
    out << '[' << display << "] " << "bUseWhitelistConfigFile" << " = ";
    uint32 value = 0;
    if (key.readDword("bUseWhitelistConfigFile", &value) == 0)
        out.append(value);
}

void ReportRegistryValue(const char* keyPath, const char* valueName, DString& out)
{
    DRegistryKey key;
    // The root comes from keyPath alone; text is written as readString leaves it.
    if (key.open(keyPath) != 0)
        return;
    DString text;
    key.readString(valueName, text);
    out << '[' << (keyPath ? keyPath : "") << "] " << (valueName ? valueName : "") << " = " << text;
}
