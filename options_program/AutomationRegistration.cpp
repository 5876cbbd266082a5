/*
 * Writes and removes the registry entries that make the program an out-of-process automation
 * server. RegisterAutomationClass checks its arguments, deletes the four owned key trees through
 * RemoveOwnedKeys, then creates each key listed by Values under root\classesPath and writes one
 * string value into it. UnregisterAutomationClass runs only the deletion step. Because
 * registration always deletes before writing, subkeys or values left by an earlier registration do
 * not survive a new one.
 */
#include "AutomationRegistration.h"

#include "DRegistryKey.h"
#include "DString.h"
#include "DWString.h"

#include <vector>

const CLSID CLSID_krvhitlume_cfg = {0x7642F76F, 0xB25F, 0x412D, {0xB8, 0x64, 0x40, 0xE9, 0xDC, 0x75, 0xCB, 0x06}};
const IID IID_Ikrvhitlume_cfg = {0x870E7496, 0x7F25, 0x41D6, {0xB7, 0xD8, 0x39, 0x9D, 0x0C, 0x4E, 0x39, 0x04}};
const GUID LIBID_krvhitlume_cfg = {0xF3924BC9, 0x26BC, 0x4EB3, {0xB0, 0x0D, 0x81, 0x47, 0x17, 0x12, 0x60, 0x06}};

const wchar_t* const kAutomationProgId = L"krvhitlume_cfg.Application";

namespace {

// Must name the same GUID as CLSID_krvhitlume_cfg above, since the registry holds the braced text
// form; the same holds for the IID and LIBID below.
const char kClsidText[] = "{7642F76F-B25F-412D-B864-40E9DC75CB06}";
const char kIidText[] = "{870E7496-7F25-41D6-B7D8-399D0C4E3904}";
const char kLibIdText[] = "{F3924BC9-26BC-4EB3-B00D-814717126006}";
// The system's proxy for dispatch interfaces.
const char kDispatchProxyStub[] = "{00020420-0000-0000-C000-000000000046}";

// One string value to write: the key below root\classesPath, the value's name, and its text.
struct Value {
    DString key;
    const char* name; // null: the default value
    DString text;
};

// Joins up to three parts with backslashes and skips null parts, so Key("CLSID", kClsidText,
// "ProgID") gives "CLSID\{7642F76F-...}\ProgID".
DString Key(const char* a, const char* b = nullptr, const char* c = nullptr)
{
    DString key(a);
    for (const char* part : {b, c})
        if (part)
            key << "\\" << part;
    return key;
}

// The four keys deleted whole. Every key in Values lies inside one of them, so deleting these
// removes every entry that registration writes.
std::vector<DString> OwnedKeys()
{
    const DString progId(kAutomationProgId);
    return {progId, Key("CLSID", kClsidText), Key("TypeLib", kLibIdText), Key("Interface", kIidText)};
}

// Every entry in the order it is written. The last two share one key: first its default value,
// then its "Version" value.
std::vector<Value> Values(const wchar_t* programPath)
{
    const DString progId(kAutomationProgId);
    const DString path(programPath);
    DString folder(path);
    // Drops the file name, so HELPDIR names the folder that holds the program.
    folder.removeLastComponent();
    return {
        {progId, nullptr, progId},
        {Key(progId.str(), "CLSID"), nullptr, DString(kClsidText)},
        {Key("CLSID", kClsidText), nullptr, progId},
        {Key("CLSID", kClsidText, "LocalServer32"), nullptr, path},
        {Key("CLSID", kClsidText, "ProgID"), nullptr, progId},
        {Key("CLSID", kClsidText, "TypeLib"), nullptr, DString(kLibIdText)},
        {Key("TypeLib", kLibIdText, "1.0"), nullptr, DString("krvhitlume_cfg")},
        {Key("TypeLib", kLibIdText, "1.0\\FLAGS"), nullptr, DString("0")},
        {Key("TypeLib", kLibIdText, "1.0\\0\\win64"), nullptr, path},
        {Key("TypeLib", kLibIdText, "1.0\\HELPDIR"), nullptr, folder},
        {Key("Interface", kIidText), nullptr, DString("Ikrvhitlume_cfg")},
        {Key("Interface", kIidText, "ProxyStubClsid"), nullptr, DString(kDispatchProxyStub)},
        {Key("Interface", kIidText, "ProxyStubClsid32"), nullptr, DString(kDispatchProxyStub)},
        {Key("Interface", kIidText, "TypeLib"), nullptr, DString(kLibIdText)},
        {Key("Interface", kIidText, "TypeLib"), "Version", DString("1.0")},
    };
}

// Builds root-relative paths such as "Software\Classes\CLSID\{...}", with the narrow key widened
// to match the wide classesPath.
DWString FullPath(const AutomationRegistryRoot& where, const DString& key)
{
    DWString path(where.classesPath);
    path.append(L"\\");
    path.append(DWString(key.str()).str());
    return path;
}

// Zero maps to S_OK; any other Win32 status is wrapped with HRESULT_FROM_WIN32.
HRESULT FromWin32(long code)
{
    return code == 0 ? S_OK : HRESULT_FROM_WIN32(static_cast<unsigned long>(code));
}

// Tries every owned key even after one fails and returns the first failure. A key that is already
// gone counts as deleted, so unregistering twice still succeeds.
HRESULT RemoveOwnedKeys(const AutomationRegistryRoot& where)
{
    HRESULT first = S_OK;
    for (const DString& key : OwnedKeys()) {
        const long status = RegDeleteTreeW(where.root, FullPath(where, key).str());
        const HRESULT hr = status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND ? S_OK : FromWin32(status);
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
    }
    return first;
}

} // namespace

HRESULT RegisterAutomationClass(const AutomationRegistryRoot& where, const wchar_t* programPath)
{
    // An empty program path is rejected as well, because LocalServer32 and win64 would name no
    // file.
    if (!where.root || !where.classesPath || !programPath || !*programPath)
        return E_INVALIDARG;
    const HRESULT removed = RemoveOwnedKeys(where);
    // A failed deletion stops the registration before anything is written.
    if (FAILED(removed))
        return removed;
    for (const Value& value : Values(programPath)) {
        DRegistryKey key;
        // The wide full path goes back to a narrow DString because create takes narrow text.
        if (key.create(where.root, DString(FullPath(where, value.key).str()).str(), 0) != 0)
            return FromWin32(static_cast<long>(key.lastError()));
        const int status = key.writeString(value.name, value.text.str());
        if (status != 0)
            return status < 0 ? E_FAIL : FromWin32(status);
    }
    return S_OK;
}

HRESULT UnregisterAutomationClass(const AutomationRegistryRoot& where)
{
    if (!where.root || !where.classesPath)
        return E_INVALIDARG;
    return RemoveOwnedKeys(where);
}
