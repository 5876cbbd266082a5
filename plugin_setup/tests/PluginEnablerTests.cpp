/*
 * Tests of enabling and disabling the plug-in against fake viewer installations created under a
 * TestFolder. Enable copies the plug-in into each viewer whose bitness matches, writes whitelist
 * files and policy flags, adds a user agent tag, and records all of this in the status key.
 * Disable undoes each of these steps. The InstalledViewers fixture registers four viewers and the
 * highlighter's installation record before each test. MappedImage holds a copy the way a running
 * viewer would, and PendingOperations reads the system's restart-deletion list and, when it goes
 * out of scope, removes the entries it caused.
 */
#include "PluginEnabler.h"

#include "ChildProcess.h"
#include "DRegistryKey.h"
#include "LogCapture.h"
#include "RegistryKeyHandle.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"
#include "UniqueHandle.h"
#include "ViewerInstallation.h"
#include "WhitelistLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// These are exactly the bytes Enable writes to a whitelist that had no lines of its own, and
// Disable removes them again. There is no final line end, so the foreign lines of another writer
// come before them.
const char kOurLines[] = "; Added for Korvane Lumivex\r\n"
                         "FILES_ALLOW_ANY = *KorvanePdfHits*.xml\r\n"
                         "FILES_ALLOW_ANY = *Korvane_HitlumePlugin*.log\r\n"
                         "FILES_ALLOW_ANY = *Korvane_pxtbl*.log\r\n"
                         "FILES_ALLOW_ANY = *kvpdf.tmp";

bool Contains(const DString& text, const std::string& part)
{
    return std::string(text.str()).find(part) != std::string::npos;
}

// The start of the report and log line that names a copy set aside for deletion at the next
// restart.
const char kRestartLine[] = "Old plugin in use; a restart finishes its removal: ";

// A program file mapped as the loader maps a plug-in: it can be renamed within its folder but
// not deleted.
class MappedImage {
public:
    // FILE_SHARE_DELETE allows the enabler to rename the file. The SEC_IMAGE section keeps the
    // file in use after the file handle closes at the end of the constructor, so deletion is
    // blocked, as it is for a loaded module.
    explicit MappedImage(const std::string& path)
    {
        UniqueFileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_EXECUTE,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (file)
            section_.reset(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, nullptr));
    }
    // True only when both the open and the mapping succeeded.
    explicit operator bool() const { return static_cast<bool>(section_); }

private:
    UniqueKernelHandle section_;
};

// The system's delayed file operations: pairs of a source ("\??\" + path) and a target (empty:
// delete). The operations on files below the folder are taken out of the list again.
class PendingOperations {
public:
    // The trailing backslash makes sure that only files inside the folder match, not a sibling
    // folder whose name merely begins the same way.
    explicit PendingOperations(const std::string& folder) : prefix_(Wide("\\??\\" + folder + "\\")) {}
    // Rewrites the list without any entry whose source lies below the folder. Other entries are
    // kept, so the test schedules nothing against its own temporary files at the next restart.
    ~PendingOperations()
    {
        std::vector<std::pair<std::wstring, std::wstring>> kept;
        for (const auto& operation : Read()) {
            if (!StartsWithNoCase(operation.first, prefix_))
                kept.push_back(operation);
        }
        Write(kept);
    }

    // The file's deletion at restart is listed.
    bool deletes(const std::string& path) const
    {
        // A match requires the same length and a case-insensitive equal prefix, together with an
        // empty target (a delete).
        const std::wstring source = Wide("\\??\\" + path);
        for (const auto& operation : Read()) {
            if (operation.second.empty() && operation.first.size() == source.size() &&
                StartsWithNoCase(operation.first, source))
                return true;
        }
        return false;
    }

private:
    static bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
    {
        return text.size() >= prefix.size() && _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
    }
    static std::vector<std::pair<std::wstring, std::wstring>> Read()
    {
        std::vector<std::pair<std::wstring, std::wstring>> operations;
        RegistryKeyHandle key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
            return operations;
        // The first query only learns the size in bytes. The buffer gets one extra wide character
        // so the data ends in a NUL even if the stored value does not.
        DWORD size = 0;
        if (RegQueryValueExW(key.get(), kValue, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return operations;
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key.get(), kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size) !=
            ERROR_SUCCESS)
            return operations;
        // Empty targets make the usual list reading stop early: split on every NUL.
        std::vector<std::wstring> items;
        for (size_t start = 0; start < size / sizeof(wchar_t);) {
            const size_t end = data.find(L'\0', start);
            items.push_back(data.substr(start, end - start));
            start = end + 1;
        }
        // Items are taken two at a time, and an odd last item, the list's final terminator, is
        // dropped. A pair with an empty source is skipped.
        for (size_t i = 0; i + 1 < items.size(); i += 2) {
            if (!items[i].empty())
                operations.emplace_back(items[i], items[i + 1]);
        }
        return operations;
    }
    static void Write(const std::vector<std::pair<std::wstring, std::wstring>>& operations)
    {
        RegistryKeyHandle key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
            return;
        // An empty list deletes the value rather than storing a multi-string with no entries.
        if (operations.empty()) {
            RegDeleteValueW(key.get(), kValue);
            return;
        }
        std::wstring data;
        for (const auto& operation : operations)
            data += operation.first + L'\0' + operation.second + L'\0';
        // Each pair contributes two NUL-terminated strings. This extra NUL closes the
        // REG_MULTI_SZ, and the byte size counts it but not the terminator of c_str.
        data += L'\0';
        RegSetValueExW(key.get(), kValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>(data.size() * sizeof(wchar_t)));
    }

    static constexpr const wchar_t* kKey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    static constexpr const wchar_t* kValue = L"PendingFileRenameOperations";
    std::wstring prefix_;
};

// Reader DC (64-bit) and Acrobat DC (32-bit, with its FeatureLockDown key), Reader 10.0 (64-bit)
// and Reader 9.0, and the highlighter's 64-bit installation.
class InstalledViewers : public ::testing::Test {
protected:
    // Any status left by an earlier test is cleared first, so every test starts from this one
    // record and these four viewers.
    void SetUp() override
    {
        RemoveHighlighterStatus();
        readerDC = product("Acrobat Reader", "DC", "AcroRd64.exe", KEY_WOW64_64KEY, true, false);
        acrobatDC = product("Adobe Acrobat", "DC", "Acrobat.exe", KEY_WOW64_32KEY, false, true);
        reader10 = product("Acrobat Reader", "10.0", "AcroRd64.exe", KEY_WOW64_64KEY, true, false);
        reader9 = product("Acrobat Reader", "9.0", "AcroRd64.exe", KEY_WOW64_64KEY, true, false);
        installDir = root.file("Korvane Lumivex");
        installation.recordHighlighter(installDir, true, "1.02.4", 24);
    }

    // Each viewer's folder is named from the product and version under root. The folder is
    // returned so that PluginCopy and Whitelist can build paths inside it.
    std::string product(const char* name, const char* version, const char* program, REGSAM view, bool is64Bit,
                        bool featureLockDown)
    {
        ViewerProduct p;
        p.product = name;
        p.version = version;
        p.folder = root.file((std::string(name) + " " + version).c_str());
        p.program = program;
        p.view = view;
        p.is64Bit = is64Bit;
        p.featureLockDown = featureLockDown;
        installation.add(p);
        return p.folder;
    }

    static std::string PluginCopy(const std::string& folder) { return folder + "\\plug_ins\\krvhitlume.api"; }
    static std::string Whitelist(const std::string& folder) { return folder + "\\ProtectedModeWhitelistConfig.txt"; }

    TestFolder root;
    ViewerInstallation installation;
    std::string readerDC, acrobatDC, reader10, reader9, installDir;
};

TEST_F(InstalledViewers, EnablingCopiesThePluginIntoEveryMatchingViewer)
{
    KrvHitlumePluginEnabler enabler;
    // The options program path comes from the recorded installation folder.
    EXPECT_EQ(std::wstring(enabler.optionsProgramPath.str()), Wide(installDir + "\\krvpdfcfg64.exe"));
    ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();
    EXPECT_FALSE(enabler.HasError());
    EXPECT_STREQ(enabler.errorText.str(), "");

    const std::string plugin = ReadFileBytes(ViewerInstallation::PluginFile());
    // Only readerDC and reader10 get byte-for-byte copies. acrobatDC is refused for its bitness
    // and reported, while reader9 is passed over without a report line.
    EXPECT_EQ(ReadFileBytes(PluginCopy(readerDC)), plugin);
    EXPECT_EQ(ReadFileBytes(PluginCopy(reader10)), plugin);
    EXPECT_FALSE(PathExists(PluginCopy(acrobatDC)));
    EXPECT_FALSE(PathExists(PluginCopy(reader9)));
    EXPECT_TRUE(Contains(enabler.report, "Added plugin:  " + PluginCopy(readerDC) + "\r\n"));
    EXPECT_TRUE(Contains(enabler.report, "Adobe Acrobat DC  installed plug-in incompatible (32-64)\r\n"));
    EXPECT_FALSE(Contains(enabler.report, "Acrobat Reader 9.0  ")); // skipped without a line
    EXPECT_TRUE(Contains(enabler.report, "Added user agent tag krvPdfZm\r\n"));
    EXPECT_EQ(UserAgentTag(), 1);

    // The whitelist: version 11 and later, whatever the bitness.
    EXPECT_TRUE(Contains(enabler.report, "No whitelist needed for this version 10.0\r\n"));
    EXPECT_TRUE(Contains(enabler.report, "Created missing FeatureLockDown key for  "
                                         "HKEY_LOCAL_MACHINE\\Software\\Policies\\Adobe\\Acrobat Reader\\DC\\FeatureLockDown"));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 1);
    EXPECT_EQ(PolicyFlag("Adobe Acrobat", "DC"), 1);
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "10.0"), -1);
    EXPECT_EQ(ReadFileBytes(Whitelist(readerDC)), kOurLines);
    EXPECT_EQ(ReadFileBytes(Whitelist(acrobatDC)), kOurLines);
    EXPECT_FALSE(PathExists(Whitelist(reader10)));

    KrvHitlumePluginRegistryStatus status;
    ASSERT_TRUE(status.Read(true));
    EXPECT_TRUE(status.IsEnabled());
    ASSERT_EQ(status.InstalledPlugins.count(), 2);
    // In the registry's order of the versions.
    EXPECT_EQ(std::wstring(status.InstalledPlugins.item(0)), Wide(PluginCopy(reader10)));
    EXPECT_EQ(std::wstring(status.InstalledPlugins.item(1)), Wide(PluginCopy(readerDC)));
    EXPECT_EQ(status.WhitelistFiles.count(), 2);
    // The 32-bit Acrobat cannot take the 64-bit plug-in: no reinstall would change that.
    EXPECT_EQ(status.GetStatus(11), KrvHitlumePluginRegistryStatus::kOk);
    EXPECT_STREQ(status.reinstallList.str(), "");
}

// A second Enable must recognise the copies already present and add none. It also must not append
// kOurLines to the whitelist a second time, so the file and both recorded counts stay as the first
// Enable left them.
TEST_F(InstalledViewers, EnablingTwiceFindsThePluginAndWritesTheWhitelistLinesOnce)
{
    KrvHitlumePluginEnabler first;
    ASSERT_TRUE(first.Enable());
    KrvHitlumePluginEnabler second;
    ASSERT_TRUE(second.Enable()) << second.errorText.str();
    EXPECT_TRUE(Contains(second.report, "Acrobat Reader DC  plug-in found\r\n"));
    EXPECT_FALSE(Contains(second.report, "Added plugin:"));
    EXPECT_EQ(ReadFileBytes(Whitelist(readerDC)), kOurLines);
    KrvHitlumePluginRegistryStatus status;
    status.Read(true);
    EXPECT_EQ(status.InstalledPlugins.count(), 2);
    EXPECT_EQ(status.WhitelistFiles.count(), 2);
}

// A copy in a viewer of the plug-in's bitness is the product's own: recorded, and replaced when
// older. A copy in a viewer of the other bitness is left alone.
TEST_F(InstalledViewers, APluginFoundIsReplacedOnlyByANewerOne)
{
    // The installed plug-in. Each case sets the viewer's copy's time relative to it, so copyAge
    // -86400 means one day older.
    const std::string source = installDir + "\\krvhitlume.api";
    const struct {
        const char* what;
        const std::string& viewer;
        const char* found;
        int copyAge; // seconds from the installed plug-in's time
        bool replaced;
        bool recorded;
    } cases[] = {
        {"same time", readerDC, "Acrobat Reader DC  plug-in found\r\n", 0, false, true},
        {"newer copy", readerDC, "Acrobat Reader DC  plug-in found\r\n", 86400, false, true},
        {"older copy", readerDC, "Acrobat Reader DC  plug-in found\r\n", -86400, true, true},
        {"older copy, other bitness", acrobatDC, "Adobe Acrobat DC  plug-in found\r\n", -86400, false, false},
    };
    for (const auto& c : cases) {
        const std::string copy = PluginCopy(c.viewer);
        WriteFileBytes(copy, "the viewer's copy");
        SetModifiedFrom(copy, source, c.copyAge);
        // The recorded list is cleared before each case, so that recorded reflects only this
        // Enable and not a copy recorded in an earlier case.
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api",
                           L"InstalledPlugins");
        KrvHitlumePluginEnabler enabler;
        ASSERT_TRUE(enabler.Enable()) << c.what << ": " << enabler.errorText.str();
        EXPECT_TRUE(Contains(enabler.report, c.found)) << c.what;
        EXPECT_EQ(Contains(enabler.report, "Replaced older plugin:  " + copy + "\r\n"), c.replaced) << c.what;
        // The copy's bytes equal the source only when it was replaced. A copy that is newer or of
        // the same time keeps "the viewer's copy".
        EXPECT_EQ(ReadFileBytes(copy) == ReadFileBytes(source), c.replaced) << c.what;
        KrvHitlumePluginRegistryStatus status;
        status.Read(true);
        bool recorded = false;
        for (int i = 0; i < status.InstalledPlugins.count(); ++i)
            recorded = recorded || std::wstring(status.InstalledPlugins.item(i)) == Wide(copy);
        EXPECT_EQ(recorded, c.recorded) << c.what;
    }
}

// A running viewer holds its plug-in: an upgrade sets the old copy aside for deletion at the next
// restart and puts the new one in place; disabling sets the new one aside too.
TEST_F(InstalledViewers, AViewerThatHoldsThePluginDelaysOnlyTheDeletionOfTheOldCopy)
{
    // Declared first, so its cleanup of the restart list runs after everything else in the test
    // has finished.
    PendingOperations pending(root.path());
    LogCapture capture(root);
    const std::string source = installDir + "\\krvhitlume.api";
    const std::string copy = PluginCopy(readerDC);
    const std::string plugins = readerDC + "\\plug_ins\\";
    // The copy differs from the source and is a day older, so Enable must replace it.
    WriteFileBytes(copy, ReadFileBytes(source) + "old copy");
    SetModifiedFrom(copy, source, -86400);
    // The report names the copy and then the set-aside file; the log and the pending deletions name it.
    const auto expectSetAside = [&](const DString& report, const std::string& line, const std::string& aside) {
        EXPECT_TRUE(Contains(report, line + copy + "\r\n" + kRestartLine + plugins + aside + "\r\n")) << report.str();
        // Exactly one log line per set-aside file.
        EXPECT_EQ(capture.count(kRestartLine + plugins + aside), 1);
        EXPECT_TRUE(pending.deletes(plugins + aside));
    };
    // With the old copy mapped it can only be renamed. Enable moves it to krvhitlume-1.old,
    // schedules that name for deletion at restart, and puts the new copy in place.
    const MappedImage oldCopyLoaded(copy);
    ASSERT_TRUE(oldCopyLoaded);
    {
        KrvHitlumePluginEnabler enabler;
        ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();
        expectSetAside(enabler.report, "Replaced older plugin:  ", "krvhitlume-1.old");
    }
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(source));
    // The set-aside file still holds the old bytes until the restart.
    EXPECT_EQ(ReadFileBytes(plugins + "krvhitlume-1.old"), ReadFileBytes(source) + "old copy");

    // The new copy is now held too. Because krvhitlume-1.old still exists, Disable sets it aside
    // under the next number.
    const MappedImage newCopyLoaded(copy);
    ASSERT_TRUE(newCopyLoaded);
    KrvHitlumePluginEnabler disabler;
    ASSERT_TRUE(disabler.Disable()) << disabler.errorText.str();
    expectSetAside(disabler.report, "Removed plugin ", "krvhitlume-2.old");
    EXPECT_FALSE(PathExists(copy));
    KrvHitlumePluginRegistryStatus status;
    // After Disable the record lists no copies, so it no longer counts as enabled.
    status.Read(false);
    EXPECT_EQ(status.InstalledPlugins.count(), 0);
    EXPECT_FALSE(status.IsEnabled());
}

// A read-only copy loses the attribute and goes at once.
TEST_F(InstalledViewers, AReadOnlyCopyIsDeleted)
{
    PendingOperations pending(root.path());
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    // The copy is made read-only after Enable. Disable must clear the attribute and delete the
    // file at once, with no restart line and no pending deletion.
    ASSERT_TRUE(SetFileAttributesW(Wide(PluginCopy(readerDC)).c_str(), FILE_ATTRIBUTE_READONLY));
    AdobePluginEnabler disabler;
    ASSERT_TRUE(disabler.Disable()) << disabler.errorText.str();
    EXPECT_TRUE(Contains(disabler.report, "Removed plugin " + PluginCopy(readerDC) + "\r\n"));
    EXPECT_FALSE(Contains(disabler.report, kRestartLine));
    EXPECT_FALSE(PathExists(PluginCopy(readerDC)));
    EXPECT_FALSE(pending.deletes(readerDC + "\\plug_ins\\krvhitlume-1.old"));
}

// Disable removes every copy, whitelist file, policy flag and the user agent tag. The installer's
// part of the record (folder and the number 24) stays, so a later Enable still works.
TEST_F(InstalledViewers, DisablingRemovesEverythingButTheInstallersRecord)
{
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    KrvHitlumePluginEnabler disabler;
    ASSERT_TRUE(disabler.Disable()) << disabler.errorText.str();
    EXPECT_FALSE(PathExists(PluginCopy(readerDC)));
    EXPECT_FALSE(PathExists(PluginCopy(reader10)));
    EXPECT_TRUE(Contains(disabler.report, "Removed plugin " + PluginCopy(readerDC) + "\r\n"));
    EXPECT_TRUE(Contains(disabler.report, "Removed user agent tag krvPdfZm\r\n"));
    EXPECT_TRUE(Contains(disabler.report, "Removing entries from ProtectedModeWhitelistConfig.txt...Done OK\r\n"));
    EXPECT_FALSE(PathExists(Whitelist(readerDC)));
    EXPECT_FALSE(PathExists(Whitelist(acrobatDC)));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 0);
    EXPECT_EQ(PolicyFlag("Adobe Acrobat", "DC"), 0);
    EXPECT_EQ(UserAgentTag(), -1);

    KrvHitlumePluginRegistryStatus status;
    ASSERT_TRUE(status.Read(true));
    EXPECT_TRUE(status.IsInstalled());
    EXPECT_FALSE(status.IsEnabled());
    EXPECT_EQ(status.InstalledPlugins.count(), 0);
    EXPECT_EQ(status.WhitelistFiles.count(), 0);
    EXPECT_EQ(std::wstring(status.InstallDir.str()), Wide(installDir));
    EXPECT_EQ(status.ArVersion, 24u);

    KrvHitlumePluginEnabler again;
    ASSERT_TRUE(again.Enable()) << again.errorText.str();
    EXPECT_TRUE(PathExists(PluginCopy(readerDC)));
}

// The file starts with the FF FE byte-order mark. Enable rewrites it as UTF-8 with the foreign
// line first, ended by CRLF, and then kOurLines.
TEST_F(InstalledViewers, ForeignWhitelistLinesStayAndUtf16FilesBecomeUtf8)
{
    // UTF-16LE with its mark, as an administrator's editor may save it.
    const std::wstring foreign = L"FILES_ALLOW_ANY = C:\\Daten\\\u00e4*.txt\r\n";
    WriteFileBytes(Whitelist(readerDC), std::string("\xFF\xFE", 2) +
                                            std::string(reinterpret_cast<const char*>(foreign.data()),
                                                        foreign.size() * sizeof(wchar_t)));
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    const std::string foreignUtf8 = "FILES_ALLOW_ANY = C:\\Daten\\\xC3\xA4*.txt";
    EXPECT_EQ(ReadFileBytes(Whitelist(readerDC)), foreignUtf8 + "\r\n" + kOurLines);

    // Disable takes out only its own lines and leaves the foreign line without a final line end.
    // The flag for readerDC stays because the file still has content, while acrobatDC, which had
    // only our lines, is cleared.
    KrvHitlumePluginEnabler disabler;
    ASSERT_TRUE(disabler.Disable()) << disabler.errorText.str();
    EXPECT_EQ(ReadFileBytes(Whitelist(readerDC)), foreignUtf8);
    EXPECT_TRUE(Contains(disabler.report, "Updated whitelist file " + Whitelist(readerDC)));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 1); // the foreign lines still need it
    EXPECT_EQ(PolicyFlag("Adobe Acrobat", "DC"), 0);
}

// Only a product whose policy flag is set has its whitelist file touched; the flag of one product
// never stands for the next.
TEST_F(InstalledViewers, DisablingTheWhitelistFollowsEachProductsOwnFlag)
{
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    // Deleting acrobatDC's flag value makes that product look as if it never used a whitelist, so
    // DisableWhitelist must leave its file alone and not name it.
    const std::string acrobatPolicy = "Software\\Policies\\Adobe\\Adobe Acrobat\\DC\\FeatureLockDown";
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Wide(acrobatPolicy).c_str(), L"bUseWhitelistConfigFile"),
              ERROR_SUCCESS);
    KrvHitlumePluginEnabler disabler;
    ASSERT_TRUE(disabler.DisableWhitelist()) << disabler.errorText.str();
    EXPECT_FALSE(PathExists(Whitelist(readerDC)));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 0);
    EXPECT_EQ(ReadFileBytes(Whitelist(acrobatDC)), kOurLines);
    EXPECT_EQ(PolicyFlag("Adobe Acrobat", "DC"), -1);
    EXPECT_FALSE(Contains(disabler.report, Whitelist(acrobatDC)));
}

// The policy uses a whitelist file that is gone: its deletion fails, the flag is still cleared
// and the next product is still done.
TEST_F(InstalledViewers, AMissingWhitelistIsAFailedDeletion)
{
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    // The file of readerDC is deleted behind the enabler's back, while its policy flag still says
    // a whitelist is used.
    ASSERT_TRUE(DeleteFileW(Wide(Whitelist(readerDC)).c_str()));
    KrvHitlumePluginEnabler disabler;
    // The failure is reported through the return value, the error text and the report line. The
    // flag of readerDC is cleared anyway, and acrobatDC is still processed afterward.
    EXPECT_FALSE(disabler.DisableWhitelist());
    EXPECT_TRUE(disabler.HasError());
    EXPECT_EQ(std::string(disabler.errorText.str()).rfind("Error deleting whitelist " + Whitelist(readerDC), 0), 0u)
        << disabler.errorText.str();
    EXPECT_TRUE(Contains(disabler.report, "Removing entries from ProtectedModeWhitelistConfig.txt...Failed\r\n"));
    EXPECT_EQ(PolicyFlag("Acrobat Reader", "DC"), 0);
    EXPECT_FALSE(PathExists(Whitelist(acrobatDC)));
    EXPECT_EQ(PolicyFlag("Adobe Acrobat", "DC"), 0);
}

TEST_F(InstalledViewers, ALockedCopyStaysRecordedAndEnabled)
{
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    // A share mode of 0 denies other opens, so the copy of readerDC cannot be removed while this
    // handle is open.
    HANDLE lock = CreateFileW(Wide(PluginCopy(readerDC)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    AdobePluginEnabler disabler;
    // A path outside any viewer folder is added to the disabler's own list, to get the error for
    // an unexpected name.
    disabler.status.InstalledPlugins.append("C:\\elsewhere\\other.dll");
    EXPECT_FALSE(disabler.Disable());
    CloseHandle(lock);
    EXPECT_TRUE(disabler.HasError());
    // Both failures end up in one error text, joined by ", ". The removal of reader10's copy still
    // goes ahead.
    EXPECT_TRUE(Contains(disabler.errorText, "Unable to remove plugin " + PluginCopy(readerDC)));
    EXPECT_TRUE(Contains(disabler.errorText, ", Unable to remove plugin with unexpected name C:\\elsewhere\\other.dll"));
    EXPECT_FALSE(PathExists(PluginCopy(reader10)));

    KrvHitlumePluginRegistryStatus status;
    status.Read(false);
    // Only the copy that stayed is recorded, so the status still counts as enabled.
    ASSERT_EQ(status.InstalledPlugins.count(), 1);
    EXPECT_EQ(std::wstring(status.InstalledPlugins.item(0)), Wide(PluginCopy(readerDC)));
    EXPECT_TRUE(status.IsEnabled());

    // clearError empties both the flag and the text.
    disabler.clearError();
    EXPECT_FALSE(disabler.HasError());
    EXPECT_STREQ(disabler.errorText.str(), "");
}

TEST_F(InstalledViewers, WithoutAnInstallFolderThePluginComesFromTheProgramsFolderOnly)
{
    // Without the installation record the enabler has no folder to take the plug-in from.
    RemoveHighlighterStatus();
    // A plug-in file in the current folder is never taken.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // The current folder is set to root, which holds a plug-in file, and is restored right after
    // Enable and before any check.
    SetCurrentDirectoryW(Wide(root.path()).c_str());
    WriteFileBytes(root.file("krvhitlume.api"), "current folder");
    AdobePluginEnabler enabler;
    const bool enabled = enabler.Enable();
    SetCurrentDirectoryW(current);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(enabler.HasError());
    // The error names a file that was not found, and it must not point into root, where the
    // current folder's plug-in file lies.
    EXPECT_EQ(std::string(enabler.errorText.str()).rfind("Unable to install plug-in: file not found ", 0), 0u)
        << enabler.errorText.str();
    EXPECT_FALSE(Contains(enabler.errorText, root.path()));
    EXPECT_FALSE(PathExists(PluginCopy(readerDC)));
    KrvHitlumePluginEnabler options;
    // Without the record there is also no options program path.
    EXPECT_TRUE(options.optionsProgramPath.isEmpty());
}

TEST_F(InstalledViewers, TheViewerStartedFromItsFolderLoadsTheCopiedPlugin)
{
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable());
    const std::string script = root.file("dump.script");
    WriteFileBytes(script, "dump\n");
    // The viewer's program is started from its own folder, with root as the working folder and a
    // script that asks it to dump its state. The copied plug-in must show up as initialised in its
    // output.
    const ChildRun run = RunChildProcess("\"" + readerDC + "\\AcroRd64.exe\" \"" + script + "\"", root.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"krvhitlume.api\" initialised"), std::string::npos) << run.output;
}

TEST(PluginEnabler, WithoutAWhitelistPolicyOrProductsOnlyTheStatusIsRecorded)
{
    RemoveHighlighterStatus();
    TestFolder root;
    ViewerInstallation installation;
    // Only the highlighter's record exists, and no viewer is registered.
    installation.recordHighlighter(root.file("Korvane Lumivex"), true, "1.02.4", 24);
    {
        KrvHitlumePluginEnabler enabler;
        ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();
        EXPECT_TRUE(Contains(enabler.report, "No Whitelist folders found\r\n"));
        // Enable still succeeds and writes Enabled = 1 under the current user's status key. A
        // fresh Read nevertheless reports not enabled, because no copies are recorded.
        EXPECT_TRUE(enabler.status.IsEnabled()); // recorded, though there was nothing to copy into
        uint32 enabled = 0;
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, enabler.status.keyPath().str(), "Enabled", &enabled), 0);
        EXPECT_EQ(enabled, 1u);
        KrvHitlumePluginRegistryStatus status;
        status.Read(true);
        EXPECT_FALSE(status.IsEnabled()); // without copies nothing counts as enabled
        EXPECT_TRUE(status.IsInstalled());
    }

    ViewerProduct reader;
    reader.folder = root.file("Reader");
    // A viewer without its policy version key is added. It gets a copy of the plug-in, while its
    // missing FeatureLockDown key is reported as not installed and no whitelist file is written.
    reader.policyVersionKey = false;
    installation.add(reader);
    KrvHitlumePluginEnabler enabler;
    ASSERT_TRUE(enabler.Enable()) << enabler.errorText.str();
    EXPECT_TRUE(Contains(enabler.report, "Not installed:  HKEY_LOCAL_MACHINE\\Software\\Policies\\Adobe\\"
                                         "Acrobat Reader\\DC\\FeatureLockDown\r\n"));
    EXPECT_TRUE(Contains(enabler.report, "No Whitelist folders found\r\n"));
    EXPECT_FALSE(PathExists(reader.folder + "\\ProtectedModeWhitelistConfig.txt"));
    EXPECT_TRUE(PathExists(reader.folder + "\\plug_ins\\krvhitlume.api"));
}

} // namespace
