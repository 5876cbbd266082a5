// Registry facts the installer reads: Windows Installer's records of related products, and the
// per-user viewer install paths that decide how old versions are uninstalled.

#include "MsiInstaller.h"
#include "MsiProductInfo.h"
#include "PlantedKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <msi.h>

namespace {

// A code in braces as Windows Installer keeps it in its keys: each group's hex digits reversed
// (the last two groups byte by byte).
std::wstring PackedCode(const std::wstring& code)
{
    const std::wstring digits = code.substr(1, 36);
    std::wstring packed;
    auto reversed = [&](size_t at, size_t length) { packed.append(digits.rend() - at - length, digits.rend() - at); };
    reversed(0, 8);
    reversed(9, 4);
    reversed(14, 4);
    for (size_t at : {19, 21, 24, 26, 28, 30, 32, 34})
        reversed(at, 2);
    return packed;
}

// An upgrade code relating an unknown product and, after it, one advertised for the user: the
// record is filled from the second.
TEST(MsiRelatedProducts, FindByUpgradeCodeTakesTheFirstInstalledOne)
{
    const std::wstring upgradeCode = L"{5B2E6A10-3C4D-4E5F-8A9B-0C1D2E3F4A5B}";
    const std::wstring unknown = L"{00000000-7A1C-4D2B-9E3F-0A1B2C3D4E01}"; // packed, it sorts first
    const std::wstring advertised = L"{F0000000-7A1C-4D2B-9E3F-0A1B2C3D4E02}";
    std::vector<std::unique_ptr<PlantedKey>> keys;
    // Where Windows Installer and wine's keep the machine's upgrade codes.
    for (const wchar_t* folder : {L"Software\\Classes\\Installer\\UpgradeCodes\\",
                                  L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\"}) {
        const std::wstring key = folder + PackedCode(upgradeCode);
        keys.push_back(std::make_unique<PlantedKey>(HKEY_LOCAL_MACHINE, key, PackedCode(advertised).c_str(), L""));
        keys.push_back(std::make_unique<PlantedKey>(HKEY_LOCAL_MACHINE, key, PackedCode(unknown).c_str(), L""));
    }
    keys.push_back(std::make_unique<PlantedKey>(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Installer\\Products\\" + PackedCode(advertised), L"ProductName",
        L"Related Test Product"));

    DWStringList codes;
    ASSERT_TRUE(EnumRelatedProducts(codes, upgradeCode.c_str()));
    ASSERT_EQ(codes.count(), 2);
    EXPECT_EQ(std::wstring(codes.item(0)), unknown);
    EXPECT_EQ(std::wstring(codes.item(1)), advertised);

    CMsiProductInfo record;
    ASSERT_TRUE(record.FindByUpgradeCode(upgradeCode.c_str()));
    EXPECT_EQ(std::wstring(record.ProductCode.GetString()), advertised);
    EXPECT_EQ(std::wstring(record.UpgradeCode.GetString()), upgradeCode);
    EXPECT_TRUE(record.installed);
    EXPECT_EQ(record.installState, INSTALLSTATE_ADVERTISED);
}

// Text in one of the per-user viewer 9 and 10 install paths means the per-user plug-in folder
// is in use.
TEST(MsiPerUserInstallPath, OnlyTextInAViewer9Or10InstallPathCounts)
{
    struct Value {
        const wchar_t* product;
        const wchar_t* version;
        const wchar_t* path; // null: the key without a value
    };
    const struct {
        std::vector<Value> values;
        bool noPerUserPath;
    } cases[] = {
        {{}, true},
        {{{L"Acrobat Reader", L"10.0", L"C:\\Reader"}}, false},
        {{{L"Adobe Acrobat", L"10.0", L"C:\\Acrobat"}}, false},
        {{{L"Acrobat Reader", L"9.0", L"C:\\Reader"}}, false},
        {{{L"Adobe Acrobat", L"9.0", L"C:\\Acrobat"}}, false},
        {{{L"Acrobat Reader", L"10.0", L" \t"}}, true},
        {{{L"Acrobat Reader", L"10.0", nullptr}}, true},
        {{{L"Acrobat Reader", L"11.0", L"C:\\Reader"}, {L"Adobe Acrobat", L"DC", L"C:\\Acrobat"}}, true},
        {{{L"Acrobat Reader", L"10.0", L" "}, {L"Adobe Acrobat", L"9.0", L"C:\\Acrobat"}}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<PlantedKey>> keys;
        std::wstring shown;
        for (const Value& value : c.values) {
            const std::wstring path =
                std::wstring(L"Software\\Adobe\\") + value.product + L"\\" + value.version + L"\\InstallPath";
            keys.push_back(std::make_unique<PlantedKey>(HKEY_CURRENT_USER, path, L"", value.path));
            shown += path + L"=" + (value.path ? value.path : L"(none)") + L" ";
        }
        EXPECT_EQ(NoPerUserAdobeInstallPath(), c.noPerUserPath) << DString(shown.c_str()).str();
    }
}

} // namespace
