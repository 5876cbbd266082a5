/*
 * Tests the helpers that gather diagnostic text: a recursive file search, registry dumps and
 * single-value reports, and the banner written at the start of the main log. Registry tests create
 * values in a throwaway key and compare the produced text line by line, while file tests work in a
 * test folder. Found turns a search result into a set, so comparisons of it ignore order.
 */
#include "DFile.h"
#include "DiagnosticDumps.h"
#include "TestFolder.h"
#include "TestLinks.h"
#include "ThrowawayKey.h"
#include "DRegistryKey.h"
#include "DebugLog.h"
#include "VersionInfoEx.h"

#include <regex>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> Found(const char* folder, const char* pattern)
{
    DStringList list;
    FindFilesRecursive(folder, pattern, list);
    std::set<std::string> found;
    for (int i = 0; i < list.count(); ++i)
        found.insert(list.item(i));
    return found;
}

TEST(FindFilesRecursive, FindsMatchingFilesDepthFirstButNotFolders)
{
    TestFolder folder;
    const std::string logs = folder.file("logs.log"); // a folder whose name matches
    MakeDirectory(logs.c_str());
    TestFolder::WriteBytes(folder.file("a.log"), "a");
    TestFolder::WriteBytes(folder.file("b.txt"), "b");
    TestFolder::WriteBytes(logs + "\\inner.LOG", "c");
    // A folder whose name matches is searched but not listed, and matching ignores case, so
    // inner.LOG is found.
    EXPECT_EQ(Found(folder.path(), "*.log"), (std::set<std::string>{folder.file("a.log"), logs + "\\inner.LOG"}));
    // A missing folder yields an empty list.
    EXPECT_TRUE(Found(folder.file("missing").c_str(), "*").empty());
}

TEST(FindFilesRecursive, DoesNotEnterFolderLinks)
{
    // The build places a host folder link beside the tests (linksub -> sub); wine shows it as a
    // reparse point.
    const std::string fixture = BuildLinkFixture();
    // Without the fixture there is nothing to check, so the test is skipped.
    if (fixture.empty())
        GTEST_SKIP() << "no link fixture beside the test program";
    const std::set<std::string> found = Found(fixture.c_str(), "*.log");
    // Only the real subfolder's file appears; the same file reached through the link is not
    // listed.
    EXPECT_EQ(found, (std::set<std::string>{fixture + "\\sub\\inner.log"}));
}

void SetString(HKEY key, const char* name, const char* value)
{
    const DWString wide(value);
    // A null name writes the key's default value; the size counts the wide characters plus the
    // terminating null, in bytes.
    RegSetValueExW(key, name ? DWString(name).str() : nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.str()),
                   static_cast<DWORD>((wide.length() + 1) * sizeof(wchar_t)));
}

void SetDword(HKEY key, const char* name, DWORD value)
{
    RegSetValueExW(key, DWString(name).str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

TEST(RegistryDumps, KeysAsARegistryExport)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    SetString(scratch.key(), nullptr, "the default");
    SetDword(scratch.key(), "Count", 255);
    SetString(scratch.key(), "Looks", "dword:not really"); // names in the order both systems list them
    SetString(scratch.key(), "Quoted", "say \"hi\" C:\\path");
    HKEY child = nullptr;
    ASSERT_EQ(RegCreateKeyExW(scratch.key(), L"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_SUCCESS);
    SetString(child, "Inner", "x");
    RegCloseKey(child);

    const std::string display = "HKEY_CURRENT_USER\\" + scratch.path();
    DString out;
    DumpRegistryKey(HKEY_CURRENT_USER, scratch.path().c_str(), out, nullptr);
    // The key's header holds the default value; each value follows indented four spaces, a DWORD
    // as eight hex digits (255 as 000000ff) and a string in quotes with inner quotes escaped and
    // backslashes left as they are; a blank line ends each key, and subkeys follow under their
    // full path.
    EXPECT_EQ(std::string(out.str()), "[" + display + "] = \"the default\"\n"
                                      "    \"Count\" = dword:000000ff\n"
                                      "    \"Looks\" = dword:not really\n"
                                      "    \"Quoted\" = \"say \\\"hi\\\" C:\\path\"\n"
                                      "\n"
                                      "[" + display + "\\Child]\n"
                                      "    \"Inner\" = \"x\"\n"
                                      "\n");

    DString tree;
    DumpRegistryTree(HKEY_CURRENT_USER, scratch.path().c_str(), tree);
    // The tree form leaves the default value out of the header.
    EXPECT_EQ(std::string(tree.str()).rfind("[" + display + "]\n    \"Count\"", 0), 0u) << tree.str();

    DString missing;
    DumpRegistryKey(HKEY_CURRENT_USER, (scratch.path() + "\\None").c_str(), missing, nullptr);
    // A key that cannot be opened adds nothing to a key dump, while a tree dump reports the open
    // error under its header.
    EXPECT_EQ(missing.length(), 0);
    DumpRegistryTree(HKEY_CURRENT_USER, (scratch.path() + "\\None").c_str(), missing);
    EXPECT_EQ(std::string(missing.str()), "[" + display + "\\None]\n    Open failed, error = 2\n");
    DString classes;
    DumpRegistryTree(HKEY_CLASSES_ROOT, "KrvNoSuchClass", classes);
    // Keys under the classes root are shown without a root name.
    EXPECT_EQ(std::string(classes.str()).rfind("[KrvNoSuchClass]\n", 0), 0u);

    // The caller's display text names the key and its subkeys; a blank one is built in place.
    DString shown("Scratch");
    DString relabelled;
    // The given text replaces the key path in every header, with subkey names appended to it, and
    // is itself left unchanged.
    DumpRegistryTree(HKEY_CURRENT_USER, scratch.path().c_str(), relabelled, shown);
    EXPECT_EQ(std::string(relabelled.str()), "[Scratch]\n"
                                             "    \"Count\" = dword:000000ff\n"
                                             "    \"Looks\" = dword:not really\n"
                                             "    \"Quoted\" = \"say \\\"hi\\\" C:\\path\"\n"
                                             "\n"
                                             "[Scratch\\Child]\n"
                                             "    \"Inner\" = \"x\"\n"
                                             "\n");
    EXPECT_STREQ(shown.str(), "Scratch");
    DString blank(" ");
    DString built;
    DumpRegistryTree(HKEY_CURRENT_USER, scratch.path().c_str(), built, blank);
    // A blank display text is filled with the built path, and the output equals the dump made
    // without one.
    EXPECT_EQ(std::string(blank.str()), display);
    EXPECT_EQ(std::string(built.str()), std::string(tree.str()));
}

TEST(RegistryDumps, SingleValuesAsBracketedLines)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    SetString(scratch.key(), "Name", "value");
    SetDword(scratch.key(), "bUseWhitelistConfigFile", 1);
    const std::string keyPath = "HKEY_CURRENT_USER\\" + scratch.path();
    DString out;
    // The key path names its root in full; the line is the bracketed path, then the value name and
    // its data.
    ReportRegistryValue(keyPath.c_str(), "Name", out);
    EXPECT_EQ(std::string(out.str()), "[" + keyPath + "] Name = value");
    DString none;
    ReportRegistryValue((keyPath + "\\None").c_str(), "Name", none);
    ReportWhitelistFlag("Software\\KrvNoSuchPolicy", none);
    // Neither a missing key nor a missing flag adds any text.
    EXPECT_EQ(none.length(), 0);

    ThrowawayKey machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.created());
    SetDword(machine.key(), "bUseWhitelistConfigFile", 1);
    DString flag;
    // ReportWhitelistFlag reads the flag under the local machine root, given only the path below
    // it.
    ReportWhitelistFlag(machine.path().c_str(), flag);
    EXPECT_EQ(std::string(flag.str()), "[HKEY_LOCAL_MACHINE\\" + machine.path() + "] bUseWhitelistConfigFile = 1");
}

TEST(LogBanner, OpensTheMainLog)
{
    TestFolder folder;
    const std::string path = folder.file("banner.log");
    // StartLogging opens the main log, the one MainDebugLog returns.
    ASSERT_TRUE(StartLogging(path.c_str()));
    MainDebugLog().setBannerText("  extra text  ");
    WriteLogBanner();
    // The banner text set here is cleared before closing, so the main log does not keep it.
    MainDebugLog().setBannerText("");
    MainDebugLog().Close();
    const std::string rule(88, '=');
    VersionInfoEx version;
    const std::string windows = std::string(version.getName()) + " " + version.getText();
    const std::string bytes = TestFolder::ReadBytes(path);
    // Rules of 88 equals signs frame the program and build line, the Windows version, the start
    // time in UTC and local time, and then, between its own rules, the banner text trimmed of
    // surrounding spaces.
    const std::regex expected("\xEF\xBB\xBF\r\n" + rule + "\r\n" +
                              "system_tests \\(system_tests\\.exe\\) Windows 64-bit x64 Unicode GCC .+ Version 1\\.0 "
                              "Build 1 \\(.+\\)  \r\n"
                              "Environment:  Windows [^\r]* \\[\\d+\\.\\d\\d Build \\d+[^\r]*\\]\r\n"
                              "Log started:  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ Local: [^\r]+\r\n" +
                              rule + "\r\nextra text\r\n" + rule + "\r\n");
    EXPECT_TRUE(std::regex_match(bytes, expected)) << bytes;
    // The environment line must match the name and text that VersionInfoEx reports.
    EXPECT_NE(bytes.find("Environment:  " + windows + "\r\n"), std::string::npos);
}

} // namespace
