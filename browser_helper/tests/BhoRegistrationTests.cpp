/*
 * Checks registration against a throwaway registry key standing in for the machine or user root.
 * The tests verify every key and value that RegisterBho writes, that UnregisterBho removes only
 * those keys and tolerates running twice, that re-registering replaces the class key whole, that
 * the machine and user roots differ only in their root key, and that a missing root or path is
 * refused before anything is written.
 */
#include "BhoRegistration.h"

#include "BhoIdentity.h"
#include "DRegistryKey.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

namespace {

BhoRegistryRoots TestRoots(const ThrowawayKey& key)
{
    // Both relative paths sit below the throwaway key, so no real registry branch is touched.
    return BhoRegistryRoots {key.key(), DString("Classes"), DString("Helpers")};
}

std::string Read(const ThrowawayKey& key, const std::string& path, const char* name)
{
    DString text;
    // A failed read gives "<missing>", so the failure shows up as a value mismatch in the test
    // output.
    if (ReadRegistryString(key.key(), path.c_str(), name, text) != 0)
        return "<missing>";
    return text.str();
}

bool Exists(const ThrowawayKey& key, const std::string& path)
{
    DRegistryKey opened;
    // Existence is tested by opening the key; a zero result means it opened.
    return opened.open(key.key(), path.c_str()) == 0;
}

// The identity strings are converted once so they can be joined into key paths.
const std::string kClsid = DString(kBhoClsidText).str();
const std::string kLibId = DString(kBhoLibIdText).str();
const std::string kIid = DString(kBhoInterfaceIdText).str();
const std::string kAppId = DString(kBhoAppIdText).str();

TEST(BhoRegistration, WritesEveryEntryBelowTheGivenRoots)
{
    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    // The sample path lets the test check both the server path and its containing folder under
    // HELPDIR.
    ASSERT_EQ(RegisterBho(TestRoots(key), L"C:\\Program Files\\Korvane\\krvhitlume_bho.dll"), S_OK);

    struct Case {
        std::string path;
        const char* name;
        std::string value;
    } cases[] = {
        {"Classes\\AppID\\" + kAppId, nullptr, "krvhitlume_bho"},
        {"Classes\\AppID\\krvhitlume_bho.DLL", "AppID", kAppId},
        {"Classes\\krvhitlume_bho.KrvHitlumeBHO.1", nullptr, "Korvane Lumivex BHO"},
        {"Classes\\krvhitlume_bho.KrvHitlumeBHO.1\\CLSID", nullptr, kClsid},
        {"Classes\\krvhitlume_bho.KrvHitlumeBHO", nullptr, "Korvane Lumivex BHO"},
        {"Classes\\krvhitlume_bho.KrvHitlumeBHO\\CLSID", nullptr, kClsid},
        {"Classes\\krvhitlume_bho.KrvHitlumeBHO\\CurVer", nullptr, "krvhitlume_bho.KrvHitlumeBHO.1"},
        {"Classes\\CLSID\\" + kClsid, nullptr, "Korvane Lumivex BHO"},
        {"Classes\\CLSID\\" + kClsid + "\\ProgID", nullptr, "krvhitlume_bho.KrvHitlumeBHO.1"},
        {"Classes\\CLSID\\" + kClsid + "\\VersionIndependentProgID", nullptr, "krvhitlume_bho.KrvHitlumeBHO"},
        {"Classes\\CLSID\\" + kClsid + "\\Programmable", nullptr, ""},
        {"Classes\\CLSID\\" + kClsid + "\\InprocServer32", nullptr, "C:\\Program Files\\Korvane\\krvhitlume_bho.dll"},
        {"Classes\\CLSID\\" + kClsid + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {"Classes\\CLSID\\" + kClsid + "\\TypeLib", nullptr, kLibId},
        {"Classes\\TypeLib\\" + kLibId + "\\1.0", nullptr, "krvhitlume_bho 1.0 Type Library"},
        {"Classes\\TypeLib\\" + kLibId + "\\1.0\\0\\win64", nullptr, "C:\\Program Files\\Korvane\\krvhitlume_bho.dll"},
        {"Classes\\TypeLib\\" + kLibId + "\\1.0\\HELPDIR", nullptr, "C:\\Program Files\\Korvane"},
        {"Classes\\Interface\\" + kIid + "\\TypeLib", nullptr, kLibId},
        {"Classes\\Interface\\" + kIid + "\\TypeLib", "Version", "1.0"},
        {"Helpers\\" + kClsid, nullptr, "KrvHitlumeBHO"},
    };
    // A null name reads the key's default value.
    for (const Case& c : cases)
        EXPECT_EQ(Read(key, c.path, c.name), c.value) << c.path << " " << (c.name ? c.name : "(default)");
    // NoExplorer is a DWORD, so it is read apart from the string cases.
    uint32 noExplorer = 0;
    EXPECT_EQ(ReadRegistryDword(key.key(), ("Helpers\\" + kClsid).c_str(), "NoExplorer", &noExplorer), 0);
    EXPECT_EQ(noExplorer, 1u);
}

TEST(BhoRegistration, UnregistrationRemovesOnlyWhatRegistrationWrote)
{
    ThrowawayKey key;
    // Neighbours that belong to others, below the same parents.
    for (const char* other : {"Classes\\CLSID\\{other}", "Classes\\AppID\\{other}", "Classes\\TypeLib\\{other}",
                              "Classes\\Interface\\{other}", "Helpers\\{other}"}) {
        DRegistryKey created;
        ASSERT_EQ(created.create(key.key(), other, 0), 0);
    }
    // Registration runs after the neighbours exist, so removal cannot rely on the parent keys
    // being its own.
    ASSERT_EQ(RegisterBho(TestRoots(key), L"C:\\x\\krvhitlume_bho.dll"), S_OK);
    // A stale value below an owned key goes with it.
    DRegistryKey stale;
    // The subkey that registration never wrote must disappear with its owned parent key.
    ASSERT_EQ(stale.create(key.key(), ("Classes\\CLSID\\" + kClsid + "\\Stale").c_str(), 0), 0);
    stale.close();

    ASSERT_EQ(UnregisterBho(TestRoots(key)), S_OK);
    for (const std::string& gone : {"Classes\\CLSID\\" + kClsid, "Classes\\AppID\\" + kAppId,
                                    std::string("Classes\\AppID\\krvhitlume_bho.DLL"),
                                    std::string("Classes\\krvhitlume_bho.KrvHitlumeBHO"),
                                    std::string("Classes\\krvhitlume_bho.KrvHitlumeBHO.1"),
                                    "Classes\\TypeLib\\" + kLibId, "Classes\\Interface\\" + kIid, "Helpers\\" + kClsid})
        EXPECT_FALSE(Exists(key, gone)) << gone;
    // The shared parent keys stay even after their own children have gone.
    for (const char* kept : {"Classes\\CLSID\\{other}", "Classes\\AppID\\{other}", "Classes\\TypeLib\\{other}",
                             "Classes\\Interface\\{other}", "Helpers\\{other}", "Classes\\AppID", "Helpers"})
        EXPECT_TRUE(Exists(key, kept)) << kept;
    // Unregistering again finds nothing to remove and still succeeds.
    EXPECT_EQ(UnregisterBho(TestRoots(key)), S_OK);
}

TEST(BhoRegistration, RegisteringAgainReplacesTheClassKeyWhole)
{
    ThrowawayKey key;
    ASSERT_EQ(RegisterBho(TestRoots(key), L"C:\\old\\krvhitlume_bho.dll"), S_OK);
    DRegistryKey stale;
    ASSERT_EQ(stale.create(key.key(), ("Classes\\CLSID\\" + kClsid + "\\Stale").c_str(), 0), 0);
    stale.close();
    // Registering again with a new path drops the stale subkey and writes the new server path.
    ASSERT_EQ(RegisterBho(TestRoots(key), L"C:\\new\\krvhitlume_bho.dll"), S_OK);
    EXPECT_FALSE(Exists(key, "Classes\\CLSID\\" + kClsid + "\\Stale"));
    EXPECT_EQ(Read(key, "Classes\\CLSID\\" + kClsid + "\\InprocServer32", nullptr), "C:\\new\\krvhitlume_bho.dll");
    UnregisterBho(TestRoots(key));
}

TEST(BhoRegistration, MachineAndUserRootsDifferOnlyInTheirRoot)
{
    const BhoRegistryRoots machine = BhoMachineRegistryRoots();
    const BhoRegistryRoots user = BhoUserRegistryRoots();
    // Only the root key differs; the classes path and the helpers path are the same under both.
    EXPECT_EQ(machine.root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(user.root, HKEY_CURRENT_USER);
    EXPECT_STREQ(machine.classesPath.str(), "Software\\Classes");
    EXPECT_STREQ(user.classesPath.str(), "Software\\Classes");
    EXPECT_STREQ(machine.helpersPath.str(), user.helpersPath.str());
    EXPECT_STREQ(user.helpersPath.str(), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects");
}

TEST(BhoRegistration, RefusesMissingRootOrPath)
{
    ThrowawayKey key;
    // An empty root and an empty path each give E_INVALIDARG.
    EXPECT_EQ(RegisterBho(BhoRegistryRoots {}, L"C:\\x.dll"), E_INVALIDARG);
    EXPECT_EQ(RegisterBho(TestRoots(key), L""), E_INVALIDARG);
    EXPECT_EQ(UnregisterBho(BhoRegistryRoots {}), E_INVALIDARG);
    // The refused calls create nothing, not even the classes parent key.
    EXPECT_FALSE(Exists(key, "Classes"));
}

} // namespace
