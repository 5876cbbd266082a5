/*
 * Tests CZipArchiveWriter end to end. The tests write real files with chosen last-write times into
 * a TestFolder and build archives from them. They then read each archive back through
 * CZipDirectoryReader, or inspect its raw bytes and writer.comment. Other cases drive
 * writeArchiveTo with a CWriter that refuses bytes or closing, check the deflate and CRC helpers
 * against zlib, and write an archive with a manifest for external tools. Expected hours assume the
 * process runs in a UTC+9 zone.
 */
#include "ZipArchiveWriter.h"

#include "FileInputStream.h"
#include "StringWriter.h"
#include "TestFolder.h"
#include "ZipDirectoryReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <zlib.h>

namespace {

DDateTime Utc(int year, int month, int day, int hour, int minute, int second)
{
    DDateTime t;
    t.year = static_cast<int16>(year);
    t.month = static_cast<uint8>(month);
    t.day = static_cast<uint8>(day);
    t.hour = static_cast<uint8>(hour);
    t.minute = static_cast<uint8>(minute);
    t.second = static_cast<uint8>(second);
    return t;
}

// ASSERT in a void helper returns only from the helper, so a failed write does not stop the
// calling test; its later checks fail instead.
void WriteFile(const std::string& path, const std::string& bytes, const DDateTime& lastWrite)
{
    // Through DFile, which takes the UTF-8 name.
    DFile file;
    ASSERT_EQ(file.open(path.c_str(), ModeWrite | ModeCreate | ModeTruncate), 0);
    ASSERT_EQ(file.write(bytes.data(), static_cast<int64>(bytes.size())), static_cast<int64>(bytes.size()));
    ASSERT_EQ(file.setLastWriteTime(lastWrite), 0);
}

uint32 Crc(const std::string& bytes)
{
    // zlib's CRC-32 started from 0, the checksum the directory entries are compared with.
    return static_cast<uint32>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Repetitive CRLF lines, so deflate output is smaller than the input. i * 7919 % 1000 varies the
// number on each line (919 for i = 1), and seed tells texts apart.
std::string LogText(int lines, int seed)
{
    std::string s;
    for (int i = 0; i < lines; ++i)
        s += "12:00:0" + std::to_string(i % 10) + " -- [" + std::to_string(seed) + "]  line " + std::to_string(i * 7919 % 1000) + "\r\n";
    return s;
}

// The archive read back through the library's own directory reader.
struct ReadBack {
    explicit ReadBack(const std::string& path)
    {
        EXPECT_EQ(file.open(path.c_str()), 0);
        // result is open's result, or readDirectory's when open returned 0.
        result = reader.open(&file);
        if (result == 0)
            result = reader.readDirectory();
    }
    CFileInputStream file;
    CZipDirectoryReader reader;
    int result = -1;
};

TEST(ZipArchiveWriter, WritesEntriesTheReaderReadsBack)
{
    TestFolder folder;
    const std::string a = folder.file("a.log");
    const std::string empty = folder.file("empty.log");
    const std::string text = LogText(500, 1);
    WriteFile(a, text, Utc(2024, 10, 31, 12, 5, 7));
    WriteFile(empty, "", Utc(2024, 10, 31, 12, 5, 7));

    CZipArchiveWriter writer;
    writer.zipPath = folder.file("out.zip").c_str();
    writer.files.append(a.c_str());
    writer.files.append(empty.c_str());
    writer.comment = "cover text";
    ASSERT_TRUE(writer.writeArchive());

    ReadBack back(folder.file("out.zip"));
    ASSERT_EQ(back.result, 0) << back.reader.errorText();
    EXPECT_STREQ(back.reader.archiveComment().str(), "cover text");
    ASSERT_EQ(back.reader.getEntryCount(), 2);
    // The path without its drive, with the format's '/' separators.
    DString expectedName;
    MakeZipEntryName(expectedName, a.c_str());
    EXPECT_STREQ(back.reader.getEntryName(0), expectedName.str());
    EXPECT_EQ(std::string(back.reader.getEntryName(0)).find('\\'), std::string::npos);
    const ZipDirectoryEntry& first = back.reader.entry(0);
    EXPECT_EQ(first.uncompressedSize, text.size());
    // The 500-line text compresses, so the compressed size is strictly smaller.
    EXPECT_LT(first.compressedSize, text.size());
    EXPECT_EQ(first.crc32, Crc(text));
    // Method 8 is deflate, and the flags hold only the UTF-8 name bit that the header writer
    // always sets.
    EXPECT_EQ(first.method, 8u);
    EXPECT_EQ(first.flags, 0x0800);
    // DOS times are local times: the tests run with TZ=Asia/Tokyo (UTC+9), which the system's
    // conversion follows and the run-time library's reads otherwise.
    EXPECT_EQ(first.modified.day, 31);
    // 12:05:07 UTC plus 9 hours is 21:05:07, which DOS two-second precision stores as 21:05:06.
    EXPECT_EQ(first.modified.hour, 21);
    EXPECT_EQ(first.modified.minute, 5);
    EXPECT_EQ(first.modified.second, 6);
    const ZipDirectoryEntry& second = back.reader.entry(1);
    // An empty file has CRC 0, and deflating it still gives a 2-byte stream.
    EXPECT_EQ(second.crc32, 0u);
    EXPECT_EQ(second.uncompressedSize, 0u);
    EXPECT_EQ(second.compressedSize, 2u);
}

TEST(ZipArchiveWriter, EmptyListGivesTheEndRecordAndComment)
{
    TestFolder folder;
    CZipArchiveWriter writer;
    writer.zipPath = folder.file("empty.zip").c_str();
    writer.comment = "nothing";
    ASSERT_TRUE(writer.writeArchive());
    const std::string bytes = TestFolder::ReadBytes(folder.file("empty.zip"));
    // 22 bytes of end record plus the 7 bytes of "nothing", with no entries and no directory.
    EXPECT_EQ(bytes.size(), 22u + 7u);
    ReadBack back(folder.file("empty.zip"));
    EXPECT_EQ(back.result, 0);
    EXPECT_EQ(back.reader.getEntryCount(), 0);
}

TEST(ZipArchiveWriter, FilesThatCannotBeReadAreLeftOutAndNoted)
{
    TestFolder folder;
    const std::string present = folder.file("present.log");
    const std::string locked = folder.file("locked.log");
    const std::string lockedConfig = folder.file("krvpdfcfg.xml");
    WriteFile(present, "here", Utc(2024, 1, 1, 0, 0, 0));
    WriteFile(locked, "busy", Utc(2024, 1, 1, 0, 0, 0));
    WriteFile(lockedConfig, "busy", Utc(2024, 1, 1, 0, 0, 0));
    // Opened with share mode 0, so any other open of these files fails while the handles are held.
    HANDLE lock1 = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE lock2 = CreateFileA(lockedConfig.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock1, INVALID_HANDLE_VALUE);
    ASSERT_NE(lock2, INVALID_HANDLE_VALUE);

    struct Case {
        bool reportErrors;
        bool inComment;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        CZipArchiveWriter writer;
        writer.zipPath = folder.file("notes.zip").c_str();
        writer.reportErrors = c.reportErrors;
        writer.reportErrorsInComment = c.inComment;
        writer.files.append(folder.file("missing.log").c_str());
        writer.files.append(locked.c_str());
        writer.files.append(lockedConfig.c_str());
        writer.files.append(present.c_str());
        ASSERT_TRUE(writer.writeArchive());
        const std::string comment = writer.comment.str();
        if (c.reportErrors && c.inComment) {
            EXPECT_NE(comment.find("\r\nError adding file: "), std::string::npos);
            // 2 and 32 are the Windows codes for a missing file and a sharing violation; the
            // locked config file is expected to leave no note at all.
            EXPECT_NE(comment.find("(2) file=" + folder.file("missing.log")), std::string::npos) << comment;
            EXPECT_NE(comment.find("(32) file=" + locked), std::string::npos) << comment;
            EXPECT_EQ(comment.find("krvpdfcfg"), std::string::npos) << comment;
        } else {
            EXPECT_EQ(comment, "");
        }
        ReadBack back(folder.file("notes.zip"));
        // Whichever case runs, only present.log gets in, and each case rewrites notes.zip.
        ASSERT_EQ(back.reader.getEntryCount(), 1);
        EXPECT_NE(std::string(back.reader.getEntryName(0)).find("present.log"), std::string::npos);
    }
    CloseHandle(lock1);
    CloseHandle(lock2);
}

TEST(ZipArchiveWriter, NamesTheReadersCannotTakeAreLeftOutWithANote)
{
    TestFolder folder;
    const std::string present = folder.file("present.log");
    WriteFile(present, "here", Utc(2024, 1, 1, 0, 0, 0));
    CZipArchiveWriter writer;
    writer.zipPath = folder.file("names.zip").c_str();
    writer.reportErrors = writer.reportErrorsInComment = true;
    // The name is refused before the file is opened (a file of such a path cannot be made under
    // wine: host paths end at 4096 bytes).
    const std::string longPath = folder.file(std::string(4097, 'n').c_str());
    writer.files.append(longPath.c_str());
    writer.files.append(present.c_str());
    ASSERT_TRUE(writer.writeArchive());
    // The comment holds exactly one note, for the long path alone.
    EXPECT_EQ(std::string(writer.comment.str()), "\r\nError adding file: name longer than 4096 bytes file=" + longPath);
    ReadBack back(folder.file("names.zip"));
    ASSERT_EQ(back.result, 0) << back.reader.errorText();
    ASSERT_EQ(back.reader.getEntryCount(), 1);
}

TEST(ZipArchiveWriter, ArchiveWhoseWritesFailReportsFailure)
{
    // A target that refuses bytes from a given offset on, or fails to close.
    class Target : public CWriter {
    public:
        Target(int64 failFrom, bool closeFails) : failFrom_(failFrom), closeFails_(closeFails) {}
        int writeBytes(const void*, int32 length) override
        {
            // A write that would take the running total past failFrom is refused whole: failFrom 0
            // refuses the first nonempty write, and 1 << 30 refuses none of this archive's writes.
            if (taken_ + length > failFrom_)
                return -1;
            taken_ += length;
            return length;
        }
        int close() override
        {
            // The base close still runs, so only the result reported back changes.
            const int result = CWriter::close();
            return closeFails_ ? -1 : result;
        }

    private:
        int64 taken_ = 0;
        const int64 failFrom_;
        const bool closeFails_;
    };
    TestFolder folder;
    const std::string a = folder.file("a.log");
    WriteFile(a, LogText(2000, 5), Utc(2024, 1, 1, 0, 0, 0));
    struct Case {
        const char* what;
        int64 failFrom;
        bool closeFails;
        bool result;
    } cases[] = {
        {"every write taken", 1 << 30, false, true},
        {"first write refused", 0, false, false},
        {"write inside the data refused", 100, false, false},
        {"close fails", 1 << 30, true, false},
    };
    for (const Case& c : cases) {
        CZipArchiveWriter writer;
        writer.files.append(a.c_str());
        Target target(c.failFrom, c.closeFails);
        EXPECT_EQ(writer.writeArchiveTo(target), c.result) << c.what;
    }
}

TEST(ZipArchiveWriter, ArchiveThatCannotBeCreatedReportsFailure)
{
    TestFolder folder;
    CZipArchiveWriter writer;
    // The folders in this path do not exist, so the archive cannot be created.
    writer.zipPath = folder.file("no\\such\\folder\\x.zip").c_str();
    EXPECT_FALSE(writer.writeArchive());
}

TEST(ZipArchiveWriter, DeflateAndCrcOfReaders)
{
    const std::string text = LogText(2000, 3);
    CReader input(text.data(), static_cast<int64>(text.size()));
    EXPECT_EQ(Crc32OfReader(input), Crc(text));
    // The same reader is read twice; seek(0) rewinds it after the CRC pass so that the deflate
    // sees all of the text.
    input.seek(0);
    StringWriter out;
    // Starts at 7, so the check below shows that DeflateToWriter set it to 1.
    uint32 adler = 7;
    DeflateTotals totals;
    ASSERT_EQ(DeflateToWriter(input, out, adler, &totals), 0);
    EXPECT_EQ(adler, 1u);
    EXPECT_EQ(totals.bytesIn, static_cast<int64>(text.size()));
    EXPECT_EQ(totals.crc32, Crc(text));
    // Inflate the raw stream back.
    std::string back(text.size(), 0);
    z_stream z {};
    // A negative window size makes inflate expect a raw deflate stream, with no zlib header or
    // trailer.
    ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(&out.bytes[0]);
    z.avail_in = static_cast<uInt>(out.bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&back[0]);
    // The output buffer is exactly the text's size, so a single Z_FINISH call must reach the end
    // of the stream.
    z.avail_out = static_cast<uInt>(back.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    inflateEnd(&z);
    EXPECT_EQ(back, text);
}

// Writes an archive for the host tools (unzip -t, Python's zipfile) into KRV_ZIP_CHECK_DIR with a
// manifest of what they must find: the comment, then one line per entry, name and local time.
TEST(ZipArchiveWriter, ArchiveForTheHostTools)
{
    const char* outFolder = std::getenv("KRV_ZIP_CHECK_DIR");
    // Skipped rather than failed when no directory is given.
    if (!outFolder)
        GTEST_SKIP() << "KRV_ZIP_CHECK_DIR is not set";
    TestFolder folder;
    CZipArchiveWriter writer;
    // Binary mode keeps each "\n" a single byte in the manifest.
    std::ofstream manifest(std::string(outFolder) + "\\manifest.txt", std::ios::binary | std::ios::trunc);
    writer.comment = "Diagnostics of the options program";
    manifest << writer.comment.str() << "\n";
    const char* names[] = {"options.log", "plugin.log", "gr\xC3\xBC\xC3\x9F.log", "report.txt"};
    int n = 0;
    for (const char* name : names) {
        const std::string path = folder.file(name);
        // The seconds 26, 28, 30 and 32 are even, so they survive DOS two-second precision and the
        // manifest matches what the tools show.
        const DDateTime utc = Utc(2025, 1, 30, 13, 25, 26 + 2 * n);
        WriteFile(path, LogText(300 * (n + 1), n), utc);
        writer.files.append(path.c_str());
        DString entryName;
        MakeZipEntryName(entryName, path.c_str());
        // The expected local time is the UTC hour plus 9, matching the zone the tests run in.
        const DDateTime local = Utc(2025, 1, 30, 13 + 9, 25, 26 + 2 * n); // TZ=Asia/Tokyo
        char time[32];
        snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day, local.hour,
                 local.minute, local.second);
        manifest << entryName.str() << "\t" << time << "\n";
        ++n;
    }
    manifest.close();
    writer.zipPath = (std::string(outFolder) + "\\written.zip").c_str();
    ASSERT_TRUE(writer.writeArchive());
}

} // namespace
