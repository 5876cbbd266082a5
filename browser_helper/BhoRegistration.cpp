/*
 * Writes and removes the helper's registry entries under either set of roots. OwnedKeys lists the
 * top keys the server owns. RegisterBho first deletes each of them whole, then creates the keys
 * from Values in order and writes each text or DWORD, stopping at the first error. UnregisterBho
 * deletes the same owned keys, carries on past failures and reports the first one.
 */
#include "BhoRegistration.h"

#include "BhoIdentity.h"
#include "DRegistryKey.h"
#include "DWString.h"

#include <vector>

namespace {

const char* const kHelpersPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";
// Written as both ProxyStubClsid and ProxyStubClsid32 of the helper's interface.
const wchar_t* const kDispatchProxyStub = L"{00020424-0000-0000-C000-000000000046}";

// Chooses which of the roots' two paths a key is placed under.
enum class Under { Classes, Helpers };

// One value to write: a text, or a DWORD when isDword.
struct Value {
    Under under;
    DString key;
    const char* name; // null: the default value
    DString text;
    bool isDword;
    uint32 number;
};

// Joins up to three parts with backslashes, converting each wide part to DString. A part may
// itself contain backslashes, as "1.0\\FLAGS" does. Example: Join(L"CLSID", kBhoClsidText,
// L"ProgID") gives CLSID, the braced class ID and ProgID, separated by backslashes.
DString Join(const wchar_t* a, const wchar_t* b = nullptr, const wchar_t* c = nullptr)
{
    DString path(a);
    if (b != nullptr)
        path << "\\" << DString(b).str();
    if (c != nullptr)
        path << "\\" << DString(c).str();
    return path;
}

Value Text(Under under, const DString& key, const char* name, const DString& text)
{
    // isDword is false and number is 0, the two fields a text value does not use.
    return Value {under, key, name, text, false, 0};
}

// The keys the server owns, each removed whole.
std::vector<std::pair<Under, DString>> OwnedKeys()
{
    // Every key in Values lies below one of these, so deleting them whole leaves no value from an
    // earlier registration behind.
    return {
        {Under::Classes, Join(L"AppID", kBhoAppIdText)},
        {Under::Classes, Join(L"AppID", L"krvhitlume_bho.DLL")},
        {Under::Classes, Join(kBhoProgId)},
        {Under::Classes, Join(kBhoVersionIndependentProgId)},
        {Under::Classes, Join(L"CLSID", kBhoClsidText)},
        {Under::Classes, Join(L"TypeLib", kBhoLibIdText)},
        {Under::Classes, Join(L"Interface", kBhoInterfaceIdText)},
        {Under::Helpers, Join(kBhoClsidText)},
    };
}

std::vector<Value> Values(const wchar_t* modulePath)
{
    const DString display(kBhoDisplayName);
    const DString clsid(kBhoClsidText);
    const DString progId(kBhoProgId);
    const DString libId(kBhoLibIdText);
    const DString path(modulePath);
    DString folder(path);
    // folder is the module path without its file name; it is written as the type library's
    // HELPDIR.
    folder.removeLastComponent();
    const DString classKey = Join(L"CLSID", kBhoClsidText);
    const DString libraryKey = Join(L"TypeLib", kBhoLibIdText, L"1.0");
    const DString interfaceKey = Join(L"Interface", kBhoInterfaceIdText);
    // Each key is created before its value is written, so a parent appears even when only its
    // subkeys hold values. A null name writes the default value. The one DWORD entry, NoExplorer =
    // 1, is built directly because Text only makes strings.
    return {
        Text(Under::Classes, Join(L"AppID", kBhoAppIdText), nullptr, DString(kBhoModuleName)),
        Text(Under::Classes, Join(L"AppID", L"krvhitlume_bho.DLL"), "AppID", DString(kBhoAppIdText)),
        Text(Under::Classes, Join(kBhoProgId), nullptr, display),
        Text(Under::Classes, Join(kBhoProgId, L"CLSID"), nullptr, clsid),
        Text(Under::Classes, Join(kBhoVersionIndependentProgId), nullptr, display),
        Text(Under::Classes, Join(kBhoVersionIndependentProgId, L"CLSID"), nullptr, clsid),
        Text(Under::Classes, Join(kBhoVersionIndependentProgId, L"CurVer"), nullptr, progId),
        Text(Under::Classes, classKey, nullptr, display),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"ProgID"), nullptr, progId),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"VersionIndependentProgID"), nullptr,
             DString(kBhoVersionIndependentProgId)),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"Programmable"), nullptr, DString()),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"InprocServer32"), nullptr, path),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"InprocServer32"), "ThreadingModel", DString("Apartment")),
        Text(Under::Classes, Join(L"CLSID", kBhoClsidText, L"TypeLib"), nullptr, libId),
        Text(Under::Classes, libraryKey, nullptr, DString("krvhitlume_bho 1.0 Type Library")),
        Text(Under::Classes, Join(L"TypeLib", kBhoLibIdText, L"1.0\\FLAGS"), nullptr, DString("0")),
        Text(Under::Classes, Join(L"TypeLib", kBhoLibIdText, L"1.0\\0\\win64"), nullptr, path),
        Text(Under::Classes, Join(L"TypeLib", kBhoLibIdText, L"1.0\\HELPDIR"), nullptr, folder),
        Text(Under::Classes, interfaceKey, nullptr, DString("IKrvHitlumeBHO")),
        Text(Under::Classes, Join(L"Interface", kBhoInterfaceIdText, L"ProxyStubClsid"), nullptr,
             DString(kDispatchProxyStub)),
        Text(Under::Classes, Join(L"Interface", kBhoInterfaceIdText, L"ProxyStubClsid32"), nullptr,
             DString(kDispatchProxyStub)),
        Text(Under::Classes, Join(L"Interface", kBhoInterfaceIdText, L"TypeLib"), nullptr, libId),
        Text(Under::Classes, Join(L"Interface", kBhoInterfaceIdText, L"TypeLib"), "Version", DString("1.0")),
        Text(Under::Helpers, Join(kBhoClsidText), nullptr, DString("KrvHitlumeBHO")),
        Value {Under::Helpers, Join(kBhoClsidText), "NoExplorer", DString(), true, 1},
    };
}

DString FullPath(const BhoRegistryRoots& roots, Under under, const DString& key)
{
    // Example: machine roots, Under::Classes and the key "CLSID\\X" give
    // "Software\\Classes\\CLSID\\X" below HKEY_LOCAL_MACHINE.
    DString path(under == Under::Classes ? roots.classesPath : roots.helpersPath);
    path << "\\" << key.str();
    return path;
}

HRESULT FromWin32(long code)
{
    // 0 is ERROR_SUCCESS; any other Win32 code is turned into its failure HRESULT, for example 5
    // becomes 0x80070005.
    return code == 0 ? S_OK : HRESULT_FROM_WIN32(static_cast<unsigned long>(code));
}

HRESULT RemoveKey(HKEY root, const DString& path)
{
    // RegDeleteTreeW removes the key with all its subkeys and values. A missing key counts as
    // removed, so registering or unregistering twice both succeed.
    const long status = RegDeleteTreeW(root, DWString(path.str()).str());
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND)
        return S_OK;
    return FromWin32(status);
}

} // namespace

BhoRegistryRoots BhoMachineRegistryRoots()
{
    return BhoRegistryRoots {HKEY_LOCAL_MACHINE, DString("Software\\Classes"), DString(kHelpersPath)};
}

BhoRegistryRoots BhoUserRegistryRoots()
{
    return BhoRegistryRoots {HKEY_CURRENT_USER, DString("Software\\Classes"), DString(kHelpersPath)};
}

HRESULT RegisterBho(const BhoRegistryRoots& roots, const wchar_t* modulePath)
{
    // A null root, a null path and an empty path are all rejected before anything is deleted.
    if (roots.root == nullptr || modulePath == nullptr || *modulePath == 0)
        return E_INVALIDARG;
    // Removal comes first, so values left by an older registration that Values no longer writes do
    // not stay behind.
    for (const auto& owned : OwnedKeys()) {
        const HRESULT hr = RemoveKey(roots.root, FullPath(roots, owned.first, owned.second));
        if (FAILED(hr))
            return hr;
    }
    for (const Value& value : Values(modulePath)) {
        DRegistryKey key;
        // A key that cannot be created stops registration, and its error is returned as an
        // HRESULT.
        if (key.create(roots.root, FullPath(roots, value.under, value.key).str(), 0) != 0)
            return FromWin32(static_cast<long>(key.lastError()));
        const int status = value.isDword ? key.writeDword(value.name, value.number)
                                         : key.writeString(value.name, value.text.str());
        if (status != 0)
            return status < 0 ? E_FAIL : FromWin32(status);
    }
    return S_OK;
}

HRESULT UnregisterBho(const BhoRegistryRoots& roots)
{
    if (roots.root == nullptr)
        return E_INVALIDARG;
    HRESULT first = S_OK;
    for (const auto& owned : OwnedKeys()) {
        const HRESULT hr = RemoveKey(roots.root, FullPath(roots, owned.first, owned.second));
        // Removal continues after a failure so that every other key is still deleted; only the
        // first failure is returned.
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
    }
    return first;
}
