/*
 * Exercises the special-folder lookups: the LocalAppDataLow folder found through the known-folder
 * call, the Temp folder beneath it, the documents folder, MakeFolderIfMissing's refusal of links,
 * and machine-wide environment variables. KnownFolderLookup replaces the known-folder call through
 * SetKnownFolderLookupForTesting for one scope. KnownFolderAnswers reports g_knownFolder, so a
 * test sets that string before the lookup is used.
 */
#include "DebugLog.h"
#include "SpecialFolders.h"
#include "SystemEnvironment.h"
#include "TestFolder.h"
#include "TestLinks.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

namespace {

std::string Lower(std::string text)
{
    // tolower is given an unsigned char, because a negative char value would be undefined
    // behaviour. Paths are compared in lower case.
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsFolder(const char* path)
{
    // A missing path gives INVALID_FILE_ATTRIBUTES and so counts as no folder.
    const DWORD attributes = GetPathAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LocalAppDataFolder()
{
    // The buffer starts zeroed, so a failed shell call yields an empty string, which the fallback
    // test asserts against.
    wchar_t buffer[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer);
    return DString(buffer).str();
}

// Stand-ins for the known-folder call.
std::string g_knownFolder;
// Reports failure without touching either output.
bool KnownFolderMissing(PWSTR*, HRESULT*)
{
    return false;
}
// Reports that the call ran, with a failing HRESULT.
bool KnownFolderFails(PWSTR*, HRESULT* result)
{
    *result = E_INVALIDARG;
    return true;
}
// Copies g_knownFolder with its NUL into memory from CoTaskMemAlloc, the allocator the caller
// frees with CoTaskMemFree. A 10-character path takes 22 bytes.
bool KnownFolderAnswers(PWSTR* path, HRESULT* result)
{
    const DWString folder(g_knownFolder.c_str());
    const size_t bytes = (folder.length() + 1) * sizeof(wchar_t);
    *path = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
    memcpy(*path, folder.str(), bytes);
    *result = S_OK;
    return true;
}

// Puts the real known-folder call back however a test ends.
struct KnownFolderLookup {
    explicit KnownFolderLookup(bool (*lookup)(PWSTR*, HRESULT*)) { SetKnownFolderLookupForTesting(lookup); }
    ~KnownFolderLookup() { SetKnownFolderLookupForTesting(nullptr); }
};

TEST(SpecialFolders, KnownFolderCallFindsLocalAppDataLow)
{
    PWSTR path = nullptr;
    HRESULT result = E_FAIL;
    // The real call is used here. The path it returns is freed with CoTaskMemFree once copied.
    ASSERT_TRUE(GetKnownFolderPathDynamic(&path, &result));
    ASSERT_TRUE(SUCCEEDED(result)) << std::hex << result;
    ASSERT_NE(path, nullptr);
    const std::string folder = DString(path).str();
    CoTaskMemFree(path);
    EXPECT_TRUE(EndsWith(Lower(folder), "\\appdata\\locallow")) << folder;

    DWString wide;
    ASSERT_TRUE(GetLocalAppDataLowFolder(wide));
    // GetLocalAppDataLowFolder must give the same folder as the direct call.
    EXPECT_EQ(DString(wide.str()).str(), folder);
}

TEST(SpecialFolders, LowIntegrityTempFolderIsFound)
{
    DString folder;
    ASSERT_TRUE(GetLowIntegrityTempFolder(folder));
    EXPECT_TRUE(EndsWith(Lower(folder.str()), "\\appdata\\locallow\\temp")) << folder.str();
    EXPECT_TRUE(IsFolder(folder.str()));
}

TEST(SpecialFolders, LowIntegrityTempFolderIsCreatedWhenMissing)
{
    // A LocalAppDataLow folder of the test's own, so that what other tests leave in the real
    // one does not matter.
    TestFolder root;
    g_knownFolder = root.file("low");
    KnownFolderLookup replaced(&KnownFolderAnswers);
    ASSERT_TRUE(MakeDirectory(g_knownFolder.c_str()));
    const std::string expected = root.file("low\\Temp");
    // Temp must be absent at first, so the first call has to create it.
    ASSERT_FALSE(IsFolder(expected.c_str()));
    DString folder;
    EXPECT_TRUE(GetLowIntegrityTempFolder(folder));
    EXPECT_EQ(std::string(folder.str()), expected);
    EXPECT_TRUE(IsFolder(expected.c_str()));
    // Found again as it is, and made again after it went.
    EXPECT_TRUE(GetLowIntegrityTempFolder(folder));
    ASSERT_TRUE(RemoveFolder(expected.c_str()));
    EXPECT_TRUE(GetLowIntegrityTempFolder(folder));
    EXPECT_TRUE(IsFolder(expected.c_str()));
}

TEST(SpecialFolders, DocumentsFolderIsTheShellsPersonalFolder)
{
    wchar_t buffer[MAX_PATH + 1] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buffer)));
    DString folder("old");
    ASSERT_TRUE(GetDocumentsFolder(folder));
    EXPECT_EQ(Lower(folder.str()), Lower(DString(buffer).str()));
    EXPECT_FALSE(IsRelativePath(folder.str()));
    // Independent of the LocalAppDataLow lookup.
    KnownFolderLookup replaced(&KnownFolderFails);
    DString again;
    EXPECT_TRUE(GetDocumentsFolder(again));
    EXPECT_STREQ(again.str(), folder.str());
}

TEST(SpecialFolders, LocalAppDataStandsInWhenTheKnownFolderCannotBeHad)
{
    const std::string expected = LocalAppDataFolder();
    ASSERT_FALSE(expected.empty());
    // Whether the call is missing or fails, LocalAppData takes the place of LocalAppDataLow, and
    // Temp lies beneath it.
    for (auto lookup : {&KnownFolderMissing, &KnownFolderFails}) {
        KnownFolderLookup replaced(lookup);
        DWString wide;
        ASSERT_TRUE(GetLocalAppDataLowFolder(wide));
        EXPECT_EQ(DString(wide.str()).str(), expected);
        DString temp;
        GetLowIntegrityTempFolder(temp);
        EXPECT_EQ(std::string(temp.str()), expected + "\\Temp");
    }
}

TEST(SpecialFolders, LowIntegrityTempFolderRefusesALinkInItsPlace)
{
    TestFolder root;
    g_knownFolder = root.file("low");
    KnownFolderLookup replaced(&KnownFolderAnswers);
    MakeDirectory(g_knownFolder.c_str());
    MakeDirectory(root.file("elsewhere").c_str());
    TestLink link(TestLink::Junction, root.file("low\\Temp").c_str(), root.file("elsewhere").c_str());
    if (!link.made())
        GTEST_SKIP() << "this system makes no junctions";
    DString folder;
    // A junction where Temp should be makes the lookup fail, though the folder's path is still
    // given back.
    EXPECT_FALSE(GetLowIntegrityTempFolder(folder));
    EXPECT_EQ(std::string(folder.str()), root.file("low\\Temp"));
}

TEST(SpecialFolders, MakeFolderIfMissingAcceptsOnlyAPlainFolder)
{
    TestFolder root;
    MakeDirectory(root.file("present").c_str());
    TestFolder::WriteBytes(root.file("file"), "x");
    struct Case {
        const char* name;
        bool result;
        bool folderAfter;
    } const cases[] = {
        {"new", true, true},            // created
        {"present", true, true},        // kept
        {"file", false, false},         // a file in the way stays a file
        {"no\\parent", false, false},   // parents are not made
    };
    for (const Case& c : cases) {
        const std::string path = root.file(c.name);
        EXPECT_EQ(MakeFolderIfMissing(path.c_str()), c.result) << c.name;
        EXPECT_EQ(IsFolder(path.c_str()), c.folderAfter) << c.name;
    }
    // The file in the way keeps its contents.
    EXPECT_EQ(TestFolder::ReadBytes(root.file("file")), "x");
}

TEST(SpecialFolders, MakeFolderIfMissingRefusesLinks)
{
    TestFolder root;
    MakeDirectory(root.file("target").c_str());
    const TestLink::Kind kinds[] = {TestLink::Junction, TestLink::FolderSymbolicLink};
    const char* names[] = {"junction", "symlink"};
    for (int i = 0; i < 2; ++i) {
        TestLink link(kinds[i], root.file(names[i]).c_str(), root.file("target").c_str());
        if (!link.made()) {
            // Printing a skip note instead of GTEST_SKIP lets the loop go on to the other kind of
            // link.
            std::printf("[  SKIPPED ] %s: this system makes no such link\n", names[i]);
            continue;
        }
        EXPECT_FALSE(MakeFolderIfMissing(root.file(names[i]).c_str())) << names[i];
    }
    // An empty result means the fixture could not be built, and the rest is skipped. Inside it,
    // linksub is refused and sub is accepted.
    const std::string fixture = BuildLinkFixture();
    if (fixture.empty())
        return;
    EXPECT_FALSE(MakeFolderIfMissing((fixture + "\\linksub").c_str()));
    EXPECT_TRUE(MakeFolderIfMissing((fixture + "\\sub").c_str()));
}

TEST(SystemEnvironment, ReadsTheMachineWideValuesExpanded)
{
    DString value;
    ASSERT_TRUE(GetSystemEnvironmentVariable("TEMP", value));
    EXPECT_FALSE(value.isBlank());
    // No '%' is left, so the machine-wide value comes back expanded.
    EXPECT_EQ(std::string(value.str()).find('%'), std::string::npos) << value.str();

    value = "old";
    // An unknown name fails and empties the value, and a null name fails.
    EXPECT_FALSE(GetSystemEnvironmentVariable("krv_no_such_variable", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(GetSystemEnvironmentVariable(nullptr, value));
}

} // namespace
