#include "AutomationRegistration.h"

#include "ComPtr.h"

#include "ChildProcess.h"
#include "DWString.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <oleauto.h>

namespace {

const wchar_t kClassesPath[] = L"Software\\Classes";
const wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{7642F76F-B25F-412D-B864-40E9DC75CB06}";
const wchar_t kProgIdKey[] = L"Software\\Classes\\krvhitlume_cfg.Application";
const wchar_t kLibraryKey[] = L"Software\\Classes\\TypeLib\\{F3924BC9-26BC-4EB3-B00D-814717126006}";
const wchar_t kInterfaceKey[] = L"Software\\Classes\\Interface\\{870E7496-7F25-41D6-B7D8-399D0C4E3904}";

// The default (name null) or named text value of a key below root; empty when missing.
std::wstring ReadText(HKEY root, const std::wstring& key, const wchar_t* name = nullptr)
{
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::wstring();
    return text;
}

bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

std::wstring ProgramPath()
{
    return DWString(WinePath(KRV_OPTIONS_PROGRAM).c_str()).str();
}

// Removes the program's registration however a test ends.
struct MachineRegistrationCleanup {
    ~MachineRegistrationCleanup() { UnregisterAutomationClass(AutomationRegistryRoot()); }
};

ChildRun RunOptionsProgram(const std::string& flag, const TestFolder& temp)
{
    return RunChildProcess("\"" + WinePath(KRV_OPTIONS_PROGRAM) + "\" " + flag, temp.path());
}

void ExpectRegistered(HKEY root, const std::wstring& prefix, const std::wstring& program)
{
    const std::wstring classesBase = prefix;
    const std::wstring clsid = L"{7642F76F-B25F-412D-B864-40E9DC75CB06}";
    EXPECT_EQ(ReadText(root, classesBase + L"\\krvhitlume_cfg.Application\\CLSID"), clsid);
    EXPECT_EQ(ReadText(root, classesBase + L"\\CLSID\\" + clsid + L"\\LocalServer32"), program);
    EXPECT_EQ(ReadText(root, classesBase + L"\\CLSID\\" + clsid + L"\\ProgID"), L"krvhitlume_cfg.Application");
    const std::wstring library = classesBase + L"\\TypeLib\\{F3924BC9-26BC-4EB3-B00D-814717126006}\\1.0";
    EXPECT_EQ(ReadText(root, library), L"krvhitlume_cfg");
    EXPECT_EQ(ReadText(root, library + L"\\0\\win64"), program);
    EXPECT_EQ(ReadText(root, classesBase + L"\\Interface\\{870E7496-7F25-41D6-B7D8-399D0C4E3904}\\TypeLib", L"Version"),
        L"1.0");
}

TEST(AutomationRegistration, ProgramSwitchesWriteAndRemoveTheKeys)
{
    MachineRegistrationCleanup cleanup;
    TestFolder temp;
    const ChildRun registered = RunOptionsProgram("/regserver", temp);
    ASSERT_TRUE(registered.ended);
    EXPECT_EQ(registered.exitCode, 0);
    ExpectRegistered(HKEY_LOCAL_MACHINE, kClassesPath, ProgramPath());

    // The type library the keys name is in the program's resources.
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(ProgramPath().c_str(), REGKIND_NONE, library.put()), S_OK);
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(library.get()->GetTypeInfoOfGuid(CLSID_krvhitlume_cfg, info.put()), S_OK);

    const ChildRun unregistered = RunOptionsProgram("/UnregServer", temp);
    ASSERT_TRUE(unregistered.ended);
    EXPECT_EQ(unregistered.exitCode, 0);
    for (const wchar_t* key : {kClassKey, kProgIdKey, kLibraryKey, kInterfaceKey})
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key)) << DString(key).str();
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID"));
}

TEST(AutomationRegistration, OwnedKeysOnlyUnderAThrowawayRoot)
{
    const std::wstring base = L"Software\\krvtest_automation_" + std::to_wstring(GetCurrentProcessId());
    const AutomationRegistryRoot where {HKEY_CURRENT_USER, base.c_str()};
    HKEY neighbour = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\CLSID\\{other}").c_str(), 0, nullptr, 0, KEY_WRITE,
                  nullptr, &neighbour, nullptr), ERROR_SUCCESS);
    RegCloseKey(neighbour);

    EXPECT_EQ(RegisterAutomationClass(where, L"C:\\Tools\\krvpdfcfg.exe"), S_OK);
    ExpectRegistered(HKEY_CURRENT_USER, base, L"C:\\Tools\\krvpdfcfg.exe");
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, base + L"\\TypeLib\\{F3924BC9-26BC-4EB3-B00D-814717126006}\\1.0\\HELPDIR"),
        L"C:\\Tools");
    EXPECT_EQ(RegisterAutomationClass(where, nullptr), E_INVALIDARG);

    EXPECT_EQ(UnregisterAutomationClass(where), S_OK);
    EXPECT_EQ(UnregisterAutomationClass(where), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, base + L"\\krvhitlume_cfg.Application"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, base + L"\\CLSID\\{other}"));
    RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
}

} // namespace
