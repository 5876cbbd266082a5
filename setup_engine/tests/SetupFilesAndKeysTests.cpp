// The engine's registry readers and key removal, file copies, version sources, the licence
// record's version rule and the agreement text in a control.
#include "LicenseAssent.h"
#include "SetupLog.h"
#include "SetupPaths.h"
#include "SetupState.h"
#include "VersionImages.h"

#include "CWnd.h"
#include "DRegistryKey.h"
#include "LogCapture.h"
#include "ProcessInfo.h"
#include "RegistryKeyHandle.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kProductKey[] = L"Software\\Korvane Corp.\\Korvane";

// Converts the UTF-8 paths that TestFolder hands out into the wide strings that the Win32 calls
// below take.
CString Wide(const std::string& text) { return Utf16(text.c_str()); }

// Any failure to open with KEY_READ counts as absent, not only a missing key; the
// RegistryKeyHandle closes whatever was opened.
bool KeyExists(HKEY root, const wchar_t* path)
{
    RegistryKeyHandle key;
    return RegOpenKeyExW(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// Creates the key and any missing parents, then stores a REG_SZ that includes its terminator: the
// size is (length + 1) * sizeof(wchar_t), so L"1" is stored as 4 bytes. A null name writes the
// key's default value. A failed ASSERT returns only from this helper, and the calling test goes
// on.
void WriteText(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text)
{
    RegistryKeyHandle key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                            static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))));
}

// Moves only the last-write time back by secondsAgo. The creation and access times are passed as
// null, so they stay as they were.
void SetModified(const std::string& path, int secondsAgo)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value;
    value.LowPart = now.dwLowDateTime;
    value.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond ticks, so one second is 10,000,000 ticks; an age of 100
    // seconds subtracts 1,000,000,000.
    value.QuadPart -= static_cast<ULONGLONG>(secondsAgo) * 10000000ULL;
    FILETIME when = {value.LowPart, value.HighPart};
    HANDLE file = CreateFileW(Wide(path), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, nullptr, nullptr, &when);
    CloseHandle(file);
}

// Each reader returns 0 on success and -1 otherwise. It fills its output only when the value has
// its own kind: the text reader refuses the DWORD, and the DWORD reader refuses the string. A
// missing value or a missing key also gives -1.
TEST(SetupRegistry, ReadersTakeOnlyTheirValueKindAndKeepTheOutputOnFailure)
{
    ThrowawayKey throwaway;
    ASSERT_TRUE(throwaway.created());
    const CString path = Wide(throwaway.path());
    // The é checks that the text comes back as full UTF-16, not narrowed.
    WriteText(HKEY_CURRENT_USER, path, L"Text", L"a longer text \x00e9");
    const DWORD number = 0x12345678;
    // Written straight through the throwaway key's own handle; the result is not checked.
    RegSetValueExW(throwaway.key(), L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);

    struct Case {
        const wchar_t* key;
        const wchar_t* name;
        int textResult;
        const wchar_t* text;
        int numberResult;
        int value;
    };
    // "kept" and -7 are the sentinels set before each call, so a row that expects them proves the
    // output was left alone.
    const Case cases[] = {
        {path, L"Text", 0, L"a longer text \x00e9", -1, -7},
        {path, L"Number", -1, L"kept", 0, 0x12345678},
        {path, L"Missing", -1, L"kept", -1, -7},
        {L"Software\\KrvTest\\no such key", L"Text", -1, L"kept", -1, -7},
    };
    for (const Case& c : cases) {
        // The sentinels are reset on every row, so a value written by an earlier row cannot pass
        // for an untouched one.
        CString text(L"kept");
        EXPECT_EQ(c.textResult, ReadRegistryText(HKEY_CURRENT_USER, c.key, c.name, text)) << Utf8(c.name).str();
        EXPECT_EQ(CString(c.text), text) << Utf8(c.name).str();
        int value = -7;
        EXPECT_EQ(c.numberResult, ReadRegistryDwordW(HKEY_CURRENT_USER, c.key, c.name, value)) << Utf8(c.name).str();
        EXPECT_EQ(c.value, value) << Utf8(c.name).str();
    }
}

// The family's settings trees go whole, the updates keys alone; a clean is refused while a product
// that is not being removed stays installed.
TEST(SetupRegistry, SettingsAndUpdatesKeysAreDeletedAndCleanIsRefusedWhileAnotherProductStays)
{
    TestFolder folder;
    LogCapture capture(folder);
    const CString updates = CString(kProductKey) + L"\\Updates\\Channel";
    WriteText(HKEY_CURRENT_USER, updates, L"x", L"1");
    WriteText(HKEY_LOCAL_MACHINE, updates, L"x", L"1");
    WriteText(HKEY_CURRENT_USER, kProductKey, L"Kept", L"1");
    // 0 means the Updates trees were deleted in both hives. Only that subtree goes, so the product
    // key with its Kept value must survive.
    EXPECT_EQ(0u, RemoveUpdatesKeys());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, CString(kProductKey) + L"\\Updates"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CString(kProductKey) + L"\\Updates"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kProductKey));
    // With nothing left to delete, the call reports ERROR_FILE_NOT_FOUND instead of 0.
    EXPECT_EQ(static_cast<uint32>(ERROR_FILE_NOT_FOUND), RemoveUpdatesKeys());

    struct Case {
        bool brelvin;
        bool mavrith;
        unsigned flags;
        unsigned result;
    };
    // kRemoveSettings is dropped from the result when a product that is installed is not among the
    // products being uninstalled. Row 2 asks only for settings while Brelvin is installed, so it
    // gets 0. Row 3 asks to uninstall Brelvin while Mavrith stays, so only kUninstallBrelvin comes
    // back. In rows 4 and 5 every installed product is also being uninstalled, so all the flags
    // come back.
    const Case cases[] = {
        {false, false, kRemoveSettings, kRemoveSettings},
        {true, false, kRemoveSettings, 0},
        {false, true, kRemoveSettings | kUninstallBrelvin, kUninstallBrelvin},
        {true, false, kRemoveSettings | kUninstallBrelvin, kRemoveSettings | kUninstallBrelvin},
        {true, true, kRemoveSettings | kUninstallBrelvin | kUninstallMavrith,
         kRemoveSettings | kUninstallBrelvin | kUninstallMavrith},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        // The keys are written again on every row because a row that cleans deletes them.
        WriteText(HKEY_CURRENT_USER, CString(kProductKey) + L"\\Settings", L"x", L"1");
        WriteText(HKEY_CURRENT_USER, L"Software\\Korvane Corp.\\Korvane Harloft", L"x", L"1");
        WriteText(HKEY_LOCAL_MACHINE, kProductKey, L"x", L"1");
        CSetupState state; // the records say what is installed; none of these products is found
        state.brelvinProduct.installed = c.brelvin;
        state.mavrithProduct.installed = c.mavrith;
        EXPECT_EQ(c.result, DoUninstall(state, c.flags)) << c.flags;
        // Both hives' product keys and the sibling Harloft tree survive exactly when the clean was
        // refused.
        const bool cleaned = (c.result & kRemoveSettings) != 0;
        refusals += !cleaned;
        EXPECT_EQ(!cleaned, KeyExists(HKEY_CURRENT_USER, kProductKey)) << c.flags;
        EXPECT_EQ(!cleaned, KeyExists(HKEY_CURRENT_USER, L"Software\\Korvane Corp.\\Korvane Harloft")) << c.flags;
        EXPECT_EQ(!cleaned, KeyExists(HKEY_LOCAL_MACHINE, kProductKey)) << c.flags;
    }
    // One log line per refusal; rows 2 and 3 make two.
    EXPECT_EQ(refusals, capture.count("Unable to clean registry because another product is still installed"));
    // Clears whatever settings keys the rows left behind.
    RemoveSettingsKeys();
}

// The copy succeeds over a target marked read-only, and the target ends up without the read-only
// attribute. With a missing source the call returns false.
TEST(SetupFiles, ReadOnlyTargetIsOverwrittenAndLeftWritable)
{
    TestFolder folder;
    TestFolder::WriteBytes(folder.file("new.txt"), "new");
    TestFolder::WriteBytes(folder.file("old.txt"), "old");
    ASSERT_TRUE(SetFileAttributesW(Wide(folder.file("old.txt")), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(CopyFileOverridingReadOnly(Wide(folder.file("new.txt")), Wide(folder.file("old.txt"))));
    EXPECT_EQ("new", TestFolder::ReadBytes(folder.file("old.txt")));
    EXPECT_FALSE(GetFileAttributesW(Wide(folder.file("old.txt"))) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CopyFileOverridingReadOnly(Wide(folder.file("missing.txt")), Wide(folder.file("old.txt"))));
}

// Ages are seconds before now, so a smaller age is newer. Only a newer source (10 against 100) is
// copied, and it logs "Older file version: ". Equal ages and an older source both keep the target
// and log "Same file version: ". A missing target gets the copy with "Copy succeeded". A missing
// source leaves the target and logs "No source file:".
TEST(SetupFiles, UpdateFileCopiesOnlyOverAnOlderOrMissingTarget)
{
    struct Case {
        int sourceAge; // seconds; -1: no source
        int targetAge; // -1: no target
        const char* expected;
        const char* line;
    };
    const Case cases[] = {
        {100, 10, "target", "Same file version: "},
        {100, 100, "target", "Same file version: "},
        {10, 100, "source", "Older file version: "},
        {10, -1, "source", "Copy succeeded"},
        {-1, 100, "target", "No source file:"},
    };
    for (const Case& c : cases) {
        // New folders and a new capture for each row keep files and log lines from one row out of
        // the next.
        TestFolder source;
        TestFolder target;
        LogCapture capture(target);
        if (c.sourceAge >= 0) {
            TestFolder::WriteBytes(source.file("f.txt"), "source");
            SetModified(source.file("f.txt"), c.sourceAge);
        }
        if (c.targetAge >= 0) {
            TestFolder::WriteBytes(target.file("f.txt"), "target");
            SetModified(target.file("f.txt"), c.targetAge);
        }
        UpdateFile(Wide(target.path()), Wide(source.path()), L"f.txt");
        EXPECT_EQ(c.expected, TestFolder::ReadBytes(target.file("f.txt"))) << c.sourceAge << " " << c.targetAge;
        EXPECT_EQ(1, capture.count(c.line)) << c.sourceAge << " " << c.targetAge;
        // Exactly one comparison or missing-source line appears when a target existed, and none
        // when the copy went to an empty place.
        EXPECT_EQ(c.targetAge < 0 ? 0 : 1, capture.count("file version: ") + capture.count("No source file:"))
            << c.sourceAge << " " << c.targetAge;
    }
}

// The installed version from the installation's Version.xml, else from the engine library, which
// is found by its class registration; the install folder from HKLM before HKCU.
TEST(SetupVersions, InstallFolderVersionFileAndEngineLibrary)
{
    TestFolder machine;
    TestFolder user;
    // Both hives are cleared first so that keys from earlier runs cannot answer the lookups.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    CString folder(L"old");
    // With neither hive holding the key, the folder is emptied rather than left as "old".
    GetDefaultInstallFolder(folder, false);
    EXPECT_TRUE(folder.IsEmpty()); // no engine library under Program Files either
    WriteText(HKEY_CURRENT_USER, kProductKey, L"INSTALLDIR", Wide(user.path()));
    // Only HKCU holds INSTALLDIR here, so its folder is returned.
    GetDefaultInstallFolder(folder, true);
    EXPECT_EQ(Wide(user.path()), folder);
    // Once HKLM holds INSTALLDIR as well, the machine folder wins.
    WriteText(HKEY_LOCAL_MACHINE, kProductKey, L"INSTALLDIR", Wide(machine.path()));
    GetDefaultInstallFolder(folder, false);
    EXPECT_EQ(Wide(machine.path()), folder);

    // GetProductVersion reads the Version.xml file in bin under the HKLM install folder first.
    CreateDirectoryW(Wide(machine.file("bin")), nullptr);
    TestFolder::WriteBytes(machine.file("bin\\Version.xml"),
                           "<KorvaneVersion><Version>2025.02.9001</Version></KorvaneVersion>");
    EngineVersionInfo record{};
    ASSERT_TRUE(GetProductVersion(record));
    EXPECT_STREQ("2025.02.9001", KorvaneVersionImage(record).str());

    // Without the file: the engine library of the class registration (machine classes only).
    DeleteFileW(Wide(machine.file("bin\\Version.xml")));
    const CString classKey = CString(L"Software\\Classes\\CLSID\\") + kEngineClassId + L"\\InprocServer32";
    EngineVersionInfo none{};
    // With the file gone and no class registration, no version is found.
    EXPECT_FALSE(GetProductVersion(none));
    WriteText(HKEY_LOCAL_MACHINE, classKey, nullptr, Wide(KRV_STANDIN_ENGINE));
    EngineVersionInfo engine{};
    EXPECT_TRUE(GetProductVersion(engine));
    EXPECT_STREQ("2026.01.1234.5", KorvaneVersionImage(engine).str());
    EXPECT_EQ(64, engine.bits);
    EXPECT_EQ(2, engine.processor);

    // Calls the entry directly, with no registration. The path of the library that was loaded is
    // returned in libraryPath.
    EngineVersionInfo direct{};
    CString libraryPath;
    EXPECT_TRUE(CallEngineVersionEntry(KRV_STANDIN_ENGINE, direct, libraryPath));
    EXPECT_EQ(7, direct.major);
    EXPECT_EQ(2601, direct.minor);
    EXPECT_NE(-1, libraryPath.Find(L"krvengine.dll"));
    // A library that cannot be loaded gives false.
    EXPECT_FALSE(CallEngineVersionEntry("no_such_engine.dll", direct, libraryPath));

    // Removes the class registration and both product keys so that later tests start clean.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, CString(L"Software\\Classes\\CLSID\\") + kEngineClassId);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProductKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
}

// The licence record's version: the Version value, else the installation's version.xml; a major
// number below 7 gives the family's release number.
TEST(SetupVersions, LicenceRecordVersionAndItsFallback)
{
    // Row 1 has no Version value and takes the file's version. Row 2's file says 6.1.2; a major
    // below 7 gives 7.2501.8830. Row 3's value wins over the file. Row 4's value 5.0 is below 7
    // and also gives 7.2501.8830, without falling back to the file.
    struct Case {
        const wchar_t* versionValue; // null: none
        const char* versionFile;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "7.2502.9000", "7.2502.9000"},
        {nullptr, "6.1.2", "7.2501.8830"},
        {L"7.2601.12", "7.2502.9000", "7.2601.12"},
        {L"5.0", "7.2502.9000", "7.2501.8830"},
    };
    for (const Case& c : cases) {
        TestFolder install;
        CreateDirectoryW(Wide(install.file("Help")), nullptr);
        CreateDirectoryW(Wide(install.file("bin")), nullptr);
        // The record's id is the bracketed [T-1] in this licence text.
        TestFolder::WriteBytes(install.file("Help\\license.rtf"), "{\\rtf terms [T-1]}");
        TestFolder::WriteBytes(install.file("bin\\version.xml"),
                               std::string("<KorvaneVersion><Version>") + c.versionFile + "</Version></KorvaneVersion>");
        // Cleared on every row so that a Version value from the previous row cannot carry over.
        RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
        // Registry value names ignore case, so InstallDir here and INSTALLDIR above name the same
        // value.
        WriteText(HKEY_CURRENT_USER, kProductKey, L"InstallDir", Wide(install.path()));
        if (c.versionValue)
            WriteText(HKEY_CURRENT_USER, kProductKey, L"Version", c.versionValue);
        LicenseAssentRecord record;
        ASSERT_TRUE(record.fromInstallation());
        DString text;
        record.format(text, nullptr);
        // The formatted record carries the version as |v:<version>|.
        EXPECT_NE(std::string::npos, std::string(text.str()).find(std::string("|v:") + c.expected + "|")) << text.str();
        EXPECT_STREQ("[T-1]", record.id.str());
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
}

// The agreement file beside the program, read as UTF-8, in an edit control of a window.
TEST(SetupLicenceText, ShownInTheDialogsEditControl)
{
    // A path beside the test program; the file is deleted at the end.
    const CString path = GetProgramFolderFile(L"krvtest_agreement.rtf");
    // The é is written as UTF-8 bytes; the expected wide text shows that they are decoded, not
    // taken byte by byte.
    TestFolder::WriteBytes(Utf8(path).str(), "{\\rtf Terms \xC3\xA9t\xC3\xA9 [T-2]}");
    // A message-only parent, so nothing is shown. The edit child gets ID 1001 so that
    // ShowLicenseText can find it through the parent.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    HWND edit = CreateWindowExW(0, L"EDIT", L"before", WS_CHILD | ES_MULTILINE, 0, 0, 100, 100, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    CWnd dialog(parent);
    ShowLicenseText(&dialog, 1001, L"krvtest_agreement.txt"); // the extension becomes rtf
    wchar_t text[128] = {};
    GetWindowTextW(edit, text, 128);
    EXPECT_STREQ(L"{\\rtf Terms \x00e9t\x00e9 [T-2]}", text);
    ShowLicenseText(&dialog, 1002, L"krvtest_agreement"); // no such control: nothing happens
    GetWindowTextW(edit, text, 128);
    EXPECT_STREQ(L"{\\rtf Terms \x00e9t\x00e9 [T-2]}", text);
    // Detached before DestroyWindow so that the CWnd wrapper no longer holds the parent's handle.
    dialog.Detach();
    DestroyWindow(parent);
    DeleteFileW(path);
}

// The run-time's redistributable runs from the given folder, or from the program's own folder.
TEST(SetupDependencies, RedistributableRunsFromTheGivenFolder)
{
    TestFolder folder;
    LogCapture capture(folder);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // hostname.exe is copied under the redistributable's name. It runs and exits with 0, which
    // makes the launch and its "returned 0" line predictable.
    ASSERT_TRUE(CopyFileW(JoinSetupPath(system, L"hostname.exe"), Wide(folder.file("vcredist_x86.exe")), FALSE));
    InstallVcRedistributable(Wide(folder.path()));
    // The command line, once when launched and once after.
    EXPECT_EQ(2, capture.count("\"" + folder.file("vcredist_x86.exe") + "\" "));
    EXPECT_EQ(1, capture.count("vcredist_x86.exe returned 0"));
    EXPECT_EQ(0, capture.count("Launch failed"));

    InstallVcRedistributable(L""); // none beside the tests
    // No vcredist_x86.exe sits beside the tests, so the program-folder path is logged twice and
    // the launch fails once.
    EXPECT_EQ(2, capture.count("\"" + std::string(Utf8(GetProgramFolderFile(L"vcredist_x86.exe")).str()) + "\" "));
    EXPECT_EQ(1, capture.count("Launch failed"));
}

} // namespace
