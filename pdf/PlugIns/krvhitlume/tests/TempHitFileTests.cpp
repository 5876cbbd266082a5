/*
 * Tests the temporary hit file code. ReadAndDeleteHitFile reads a file into a DString and deletes
 * it, refusing blank or over-cap files. LoadHitFile refuses large files but keeps them.
 * ReadTempHitFile reads the named file, or "~kvpdf.tmp" in the temporary folder when the name is
 * blank, and falls back to the folder above a sandbox folder. LogCapture checks the messages
 * written, and TempFolderOverride points TMP and TEMP at the test's own folder.
 */
#include "TempHitFile.h"

#include "FileSystem.h"
#include "LogCapture.h"
#include "TempHitFileTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <windows.h>

namespace {

// Sample hit data in the tag format with CRLF line ends; every read of it must return these bytes
// exactly.
const std::string kHitData = "<XML>\r\n<Body units=words color=#ff0000>\r\n<Highlight>\r\n<loc pg=0 pos=1 len=1>\r\n"
                             "</Highlight>\r\n</Body>\r\n</XML>\r\n";

// Builds the string from the DString's length, not from its terminator, so the whole content
// compares byte for byte.
std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

TEST(TempHitFile, ReadsAndDeletesWhateverItHolds)
{
    // Every case deletes the file, refused ones included. The cap is inclusive: exactly
    // kLargestHitFile bytes is read, and one byte more is refused with out cleared from "old".
    struct {
        const char* what;
        std::string bytes;
        bool result;
        std::string text;
    } const cases[] = {
        {"hit data", kHitData, true, kHitData},
        {"one character", " x ", true, " x "},
        {"white space only", " \t\r\n\v\f ", false, ""},
        {"empty", "", false, ""},
        {"exactly the cap", std::string(static_cast<size_t>(kLargestHitFile), 'a'), true,
         std::string(static_cast<size_t>(kLargestHitFile), 'a')},
        {"one byte over the cap", std::string(static_cast<size_t>(kLargestHitFile + 1), 'a'), false, ""},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        // Reusing one path in each pass works only because every case deletes the file before the
        // next write.
        const std::string path = folder.file("hits.tmp");
        TestFolder::WriteBytes(path, c.bytes);
        DString out("old");
        EXPECT_EQ(ReadAndDeleteHitFile(path.c_str(), out), c.result) << c.what;
        EXPECT_TRUE(Text(out) == c.text) << c.what;
        EXPECT_FALSE(FileExists(path.c_str())) << c.what;
    }
}

TEST(TempHitFile, LogsWhatItDoes)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string path = folder.file("hits.tmp");
    DString out;

    // No file has been written yet, so the call logs the path it tried and then "Not found".
    EXPECT_FALSE(ReadAndDeleteHitFile(path.c_str(), out));
    EXPECT_EQ(capture.count("Reading highlight data from " + path), 1);
    EXPECT_EQ(capture.count("Not found"), 1);

    TestFolder::WriteBytes(path, kHitData);
    EXPECT_TRUE(ReadAndDeleteHitFile(path.c_str(), out));
    EXPECT_EQ(capture.count("Got highlight data from temp"), 1);
    EXPECT_EQ(capture.count("...unable to delete temp"), 0);

    TestFolder::WriteBytes(path, std::string(static_cast<size_t>(kLargestHitFile + 1), ' '));
    EXPECT_FALSE(ReadAndDeleteHitFile(path.c_str(), out));
    // The over-cap file is refused with its path in the log and still deleted. The "Got" count
    // stays at 1 from the earlier successful read.
    EXPECT_EQ(capture.count("Highlight data file larger than 16 MB, refused: " + path), 1);
    EXPECT_EQ(capture.count("Got highlight data from temp"), 1);
    EXPECT_FALSE(FileExists(path.c_str()));
}

TEST(TempHitFile, AFileThatCannotBeDeletedIsStillRead)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string path = folder.file("held.tmp");
    TestFolder::WriteBytes(path, kHitData);
    // Held open without delete sharing, as a writer that has not let go of it yet.
    HANDLE held = CreateFileW(DWString(path.c_str()).str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    // FILE_SHARE_READ without delete sharing lets the read succeed while the delete fails. The
    // data must still be returned, and the failure logged once.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DString out;
    EXPECT_TRUE(ReadAndDeleteHitFile(path.c_str(), out));
    CloseHandle(held);
    EXPECT_EQ(Text(out), kHitData);
    EXPECT_EQ(capture.count("...unable to delete temp"), 1);
}

TEST(TempHitFile, LargeLocalHitFilesAreRefusedAndKept)
{
    TestFolder folder;
    const std::string path = folder.file("large.xml");
    TestFolder::WriteBytes(path, std::string(static_cast<size_t>(kLargestHitFile + 1), 'a'));
    DString out("old");
    // Unlike ReadAndDeleteHitFile, LoadHitFile keeps an over-cap file on disk, yet it still
    // empties out.
    EXPECT_FALSE(LoadHitFile(path.c_str(), out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(FileExists(path.c_str()));
}

// The temporary folder of the process is a folder of the test's own.
class TempHitFileInFolder : public ::testing::Test {
protected:
    std::string file(const std::string& relative) const { return folder_.file(relative.c_str()); }
    // May be called several times in one test. Each call points TMP and TEMP at the given folder
    // until the next call or the end of the fixture.
    void use(const std::string& tempFolder)
    {
        override_.reset(); // the earlier override restores the real folder first
        override_.reset(new TempFolderOverride(tempFolder));
    }

    TestFolder folder_;
    std::unique_ptr<TempFolderOverride> override_;
};

TEST_F(TempHitFileInFolder, TheDefaultOrTheNamedFile)
{
    use(folder_.path());
    const std::string defaultFile = file("~kvpdf.tmp");
    // Empty, blank and null names all select "~kvpdf.tmp". The file is rewritten on each pass
    // because each read deletes it.
    for (const char* name : {"", "  ", static_cast<const char*>(nullptr)}) {
        TestFolder::WriteBytes(defaultFile, kHitData);
        DString out;
        EXPECT_TRUE(ReadTempHitFile(name, out));
        EXPECT_EQ(Text(out), kHitData);
        EXPECT_FALSE(FileExists(defaultFile.c_str()));
    }
    const std::string named = file("named.tmp");
    TestFolder::WriteBytes(named, "<XML>named");
    TestFolder::WriteBytes(defaultFile, kHitData);
    DString out;
    EXPECT_TRUE(ReadTempHitFile(named.c_str(), out));
    EXPECT_EQ(Text(out), "<XML>named");
    EXPECT_FALSE(FileExists(named.c_str()));
    EXPECT_TRUE(FileExists(defaultFile.c_str())); // only the named file is consumed
}

TEST_F(TempHitFileInFolder, ASandboxFolderFallsBackToTheFolderAbove)
{
    MakeDirectory(file("AcroRd32_SBX").c_str());
    MakeDirectory(file("plain").c_str());
    const std::string above = file("~kvpdf.tmp");
    struct {
        std::string tempFolder;
        const char* xmlTempFile;
        bool fallsBack;
    } const cases[] = {
        {file("AcroRd32_SBX"), "", true},
        {file("AcroRd32_SBX") + "\\", "", true},
        {file("AcroRd32_SBX"), "C:\\no\\such\\hits.tmp", true},
        {file("plain"), "", false},
    };
    for (const auto& c : cases) {
        use(c.tempFolder);
        TestFolder::WriteBytes(above, kHitData);
        DString out;
        EXPECT_EQ(ReadTempHitFile(c.xmlTempFile, out), c.fallsBack) << c.tempFolder;
        EXPECT_EQ(FileExists(above.c_str()), !c.fallsBack) << c.tempFolder;
        EXPECT_EQ(Text(out), c.fallsBack ? kHitData : "") << c.tempFolder;
    }
    // The sandbox's own file comes first; a blank one is consumed and the fallback is read.
    use(file("AcroRd32_SBX"));
    const std::string own = file("AcroRd32_SBX\\~kvpdf.tmp");
    // The sandbox's own file is tried first; being blank, it is rejected but deleted. The fallback
    // file above is then read and deleted too, so the call returns true.
    TestFolder::WriteBytes(own, "  ");
    TestFolder::WriteBytes(above, kHitData);
    DString out;
    EXPECT_TRUE(ReadTempHitFile("", out));
    EXPECT_FALSE(FileExists(own.c_str()));
    EXPECT_FALSE(FileExists(above.c_str()));
}

} // namespace
