/*
 * Tests the ZIP directory reader on fixture archives and on hand-built byte strings. Each reader
 * test wraps the bytes in a BytesSource, opens them through Opened, then reads the directory,
 * looks entries up by name or wildcard, and reads local headers. Put, EndRecord and WithComment
 * build little-endian end records, so a test can append, repeat or damage the end-of-directory
 * record and its comment. The usual order is open, then readDirectory (or a lookup, which reads it
 * when needed), then entry queries. Failures show up as -1 returns together with errorCode and
 * errorText.
 */
#include "ZipDirectoryReader.h"

#include "BytesSource.h"
#include "ZipFixtures.h"
#include "ZipLocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Declaring source before reader makes it exist before the constructor body calls open on it. The
// result of open is kept so that a test can check it before it uses reader.
struct Opened {
    explicit Opened(const std::string& bytes) : source(bytes) { result = reader.open(&source); }
    BytesSource source;
    CZipDirectoryReader reader;
    int result = 0;
};

// Collects the names by index, from 0 to getEntryCount() - 1. The list is empty while the
// directory is unread, because getEntryCount then reports 0.
std::vector<std::string> NamesOf(CZipDirectoryReader& reader)
{
    std::vector<std::string> names;
    for (int i = 0; i < reader.getEntryCount(); ++i)
        names.emplace_back(reader.getEntryName(i));
    return names;
}

// Appends the low n bytes of value, least significant first, which is the byte order of ZIP
// fields. For example, Put(s, 0x1234, 2) appends 0x34 and then 0x12.
void Put(std::string& s, uint64 value, int n)
{
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The record is the signature, one 4-byte zero for both disk numbers, the entry count twice, the
// directory size and offset, then the comment length and the comment. That is 22 bytes plus the
// comment.
std::string EndRecord(uint16 entries, uint32 directorySize, uint32 directoryOffset, const std::string& comment)
{
    std::string s("PK\x05\x06", 4);
    Put(s, 0, 4);
    Put(s, entries, 2);
    Put(s, entries, 2);
    Put(s, directorySize, 4);
    Put(s, directoryOffset, 4);
    Put(s, comment.size(), 2);
    return s + comment;
}

// The archive with its end record's comment replaced.
std::string WithComment(const std::string& archive, const std::string& comment)
{
    // rfind picks the last signature. The 20 bytes from it run up to the comment length, which is
    // then written again for the new comment.
    const size_t end = archive.rfind(std::string("PK\x05\x06", 4));
    std::string s = archive.substr(0, end + 20);
    Put(s, comment.size(), 2);
    return s + comment;
}

TEST(ZipDirectoryReader, ReadsAnInfoZipArchive)
{
    Opened z(Fixture_infozip());
    ASSERT_EQ(z.result, 0) << z.reader.errorText();
    EXPECT_STREQ(z.reader.archiveComment().str(), "Info-ZIP comment");
    ASSERT_EQ(z.reader.readDirectory(), 0);
    // The third name has bit 11 clear and the byte 0x81: code page 437's u with diaeresis.
    EXPECT_EQ(NamesOf(z.reader), (std::vector<std::string>{"logs/a.log", "report.txt", "gr\xC3\xBCn.txt"}));
    const ZipDirectoryEntry& log = z.reader.entry(0);
    EXPECT_EQ(log.uncompressedSize, 33u);
    EXPECT_EQ(log.compressedSize, 26u);
    EXPECT_EQ(log.crc32, 0xB1FCAFFEu);
    EXPECT_EQ(log.method, 8u);
    EXPECT_EQ(log.modified.year, 2024);
    EXPECT_EQ(log.modified.month, 10);
    EXPECT_EQ(log.modified.day, 31);
    EXPECT_EQ(log.modified.hour, 12);
    EXPECT_EQ(log.modified.minute, 5);
    EXPECT_EQ(log.modified.second, 8);
    // findEntry ignores case, treats a backslash like a slash, and drops a leading slash.
    EXPECT_EQ(z.reader.getEntryInfo(1), 12u);

    EXPECT_EQ(z.reader.findEntry("LOGS\\A.LOG"), 0);
    EXPECT_EQ(z.reader.findEntry("/report.txt"), 1);
    EXPECT_EQ(z.reader.findEntry("missing"), -1);
    // A drive and directories in front of the name still find the entry.
    EXPECT_EQ(z.reader.findEntryByFileName("c:\\x\\Report.TXT"), 1);
    // "logs\\*" matches only the entry under logs, while "*.TXT" matches both .txt names whatever
    // their case.
    EXPECT_EQ(z.reader.countMatching("logs\\*"), 1);
    EXPECT_EQ(z.reader.countMatching("*.TXT"), 2);
    DPtrArray<int32> matches;
    // The indexes come in directory order, so the first match is report.txt at index 1.
    EXPECT_EQ(z.reader.findMatching("*.txt", matches), 2);
    EXPECT_EQ(matches[0], 1);
    EXPECT_FALSE(z.reader.hasMatching("*.exe"));

    ZipDirectoryEntry local;
    ASSERT_EQ(z.reader.readEntryHeader(1, local), 0);
    EXPECT_STREQ(local.name.str(), "report.txt");
    EXPECT_EQ(local.index, 1);
    EXPECT_EQ(local.localHeaderOffset, 66u);
    // Index 3 is one past the last entry, so the read fails with error code 3.
    EXPECT_EQ(z.reader.readEntryHeader(3, local), -1);
    EXPECT_EQ(z.reader.errorCode(), 3);

    // Indexes out of range give an empty name and info 0 instead of failing.
    EXPECT_STREQ(z.reader.getEntryName(-1), "");
    EXPECT_STREQ(z.reader.getEntryName(3), "");
    EXPECT_EQ(z.reader.getEntryInfo(3), 0u);
    // Reading the directory again does not list it twice.
    ASSERT_EQ(z.reader.readDirectory(), 0);
    EXPECT_EQ(z.reader.getEntryCount(), 3);
}

TEST(ZipDirectoryReader, LookupsReadTheDirectoryFirst)
{
    Opened z(Fixture_infozip());
    ASSERT_EQ(z.result, 0);
    // open alone leaves the listed count at 0, and findEntry reads the directory by itself.
    EXPECT_EQ(z.reader.getEntryCount(), 0);
    EXPECT_EQ(z.reader.findEntry("report.txt"), 1);
    EXPECT_EQ(z.reader.getEntryCount(), 3);
}

TEST(ZipDirectoryReader, DataDescriptorEntriesTakeSizesAndCrcFromTheDirectory)
{
    Opened z(Fixture_infozip_descriptor());
    ASSERT_EQ(z.result, 0) << z.reader.errorText();
    ZipDirectoryEntry local;
    // The CRC and sizes of entry 0 come from its directory entry, as the test name states.
    ASSERT_EQ(z.reader.readEntryHeader(0, local), 0);
    EXPECT_EQ(local.crc32, 0xB1FCAFFEu);
    EXPECT_EQ(local.compressedSize, 26u);
    EXPECT_EQ(local.uncompressedSize, 33u);
    ZipLocalHeader header;
    ASSERT_EQ(z.reader.readLocalHeaderOf(header, 1), 0);
    EXPECT_EQ(header.crc32, 0xE784624Au);
    EXPECT_EQ(header.compressedSize, 14u);
}

TEST(ZipDirectoryReader, ReadsAPythonZip64Archive)
{
    Opened z(Fixture_python_zip64());
    ASSERT_EQ(z.result, 0) << z.reader.errorText();
    // entryCount() already reports 3 right after open, while getEntryCount() stays 0 until the
    // directory is read.
    EXPECT_EQ(z.reader.entryCount(), 3);
    EXPECT_STREQ(z.reader.archiveComment().str(), "Python Zip64");
    ASSERT_EQ(z.reader.readDirectory(), 0);
    EXPECT_EQ(NamesOf(z.reader), (std::vector<std::string>{"dir/one.txt", "dir/two.txt", "caf\xC3\xA9.txt"}));
    EXPECT_EQ(z.reader.entry(0).uncompressedSize, 200u);
    EXPECT_EQ(z.reader.entry(1).uncompressedSize, 120u);
    EXPECT_EQ(z.reader.entry(1).localHeaderOffset, 70u);
    EXPECT_EQ(z.reader.entry(2).localHeaderOffset, 140u);
    EXPECT_EQ(z.reader.entry(2).modified.year, 2023);
    ZipDirectoryEntry local;
    ASSERT_EQ(z.reader.readEntryHeader(1, local), 0);
    EXPECT_EQ(local.uncompressedSize, 120u);
    EXPECT_EQ(local.compressedSize, 9u);
}

TEST(ZipDirectoryReader, ArchiveWithAProgramBeforeIt)
{
    // The prefix of 3002 bytes, "MZ" plus 3000 filler bytes, shifts every offset.
    const std::string program = "MZ" + std::string(3000, '\x90');
    Opened z(program + Fixture_infozip());
    ASSERT_EQ(z.result, 0) << z.reader.errorText();
    EXPECT_EQ(z.reader.leadingBytes(), 3002);
    ASSERT_EQ(z.reader.readDirectory(), 0);
    EXPECT_EQ(z.reader.getEntryCount(), 3);
    ZipDirectoryEntry local;
    ASSERT_EQ(z.reader.readEntryHeader(2, local), 0);
    EXPECT_STREQ(local.name.str(), "gr\xC3\xBCn.txt");
    // The stored offset of the third entry is 118, and the reported one adds the prefix: 3002 +
    // 118.
    EXPECT_EQ(local.localHeaderOffset, 3002u + 118u);
}

TEST(ZipDirectoryReader, EmptyArchivesHaveNoEntries)
{
    // Comments of 491 to 493 bytes place the 22-byte record near the 512-byte windows of the
    // backward search; for example, 22 + 491 gives a file of 513 bytes.
    for (const std::string& comment : {std::string(), std::string("empty"), std::string(491, 'c'),
                                       std::string(492, 'c'), std::string(493, 'c')}) {
        Opened z(EndRecord(0, 0, 0, comment));
        ASSERT_EQ(z.result, 0) << comment.size();
        EXPECT_EQ(z.reader.readDirectory(), 0);
        EXPECT_EQ(z.reader.getEntryCount(), 0);
        // Building the string from length keeps any byte of the comment in the comparison.
        EXPECT_EQ(std::string(z.reader.archiveComment().str(), z.reader.archiveComment().length()), comment);
    }
}

TEST(ZipDirectoryReader, EndRecordSearch)
{
    // Comments that put the signature across a 512-byte window of the search.
    for (size_t n : {size_t(491), size_t(492), size_t(493), size_t(1000)}) {
        Opened z(WithComment(Fixture_infozip(), std::string(n, 'x')));
        EXPECT_EQ(z.result, 0) << n;
        EXPECT_EQ(z.reader.findEntry("report.txt"), 1) << n;
    }
    // An end record more than 1 MiB before the end is not found.
    Opened distant(Fixture_infozip() + std::string(0x100000 + 10, '\0'));
    // When no end record is found, open itself fails with code 5.
    EXPECT_EQ(distant.result, -1);
    EXPECT_EQ(distant.reader.errorCode(), 5);
    EXPECT_STREQ(distant.reader.errorText(), "Missing directory information\r\n");
    // Later candidates whose directory lies past the file or holds no central header are dropped
    // and the search goes on to the real end record.
    for (uint32 offset : {0x7FFFFFF0u, 0u, 10u}) {
        // The appended record claims one 46-byte entry at an offset past the file (0x7FFFFFF0) or
        // at offsets 0 and 10, where no central header starts.
        Opened z(Fixture_infozip() + EndRecord(1, 46, offset, ""));
        EXPECT_EQ(z.result, 0) << offset;
        EXPECT_EQ(z.reader.findEntry("logs/a.log"), 0) << offset;
    }
}

TEST(ZipDirectoryReader, CommentsKeepNulBytesAndTablePagesHold64Entries)
{
    const std::string comment("cover\0text", 10);
    Opened z(WithComment(Fixture_infozip(), comment));
    ASSERT_EQ(z.result, 0);
    EXPECT_EQ(std::string(z.reader.archiveComment().str(), z.reader.archiveComment().length()), comment);
    EXPECT_EQ(z.reader.entryPageSize(), 64);
}

TEST(ZipDirectoryReader, EndRecordCandidatesAreCheckedBeforeTheirComments)
{
    // A tail of end records that each announce a 64 KiB comment and one entry the directory
    // cannot hold: each is refused from its 22 bytes.
    std::string tail;
    const int candidates = 2000;
    for (int i = 0; i < candidates; ++i) {
        std::string end = EndRecord(1, 46, 0, "");
        // Bytes 20 and 21 hold the comment length; 0xFFFF announces a 65535-byte comment.
        end[20] = end[21] = '\xFF';
        tail += end;
    }
    // The 64 KiB of zeros at the end give even the last candidate room for its announced comment,
    // so only the check of its count and directory refuses it.
    Opened z(Fixture_infozip() + tail + std::string(0x10000, '\0'));
    ASSERT_EQ(z.result, 0) << z.reader.errorText();
    EXPECT_EQ(z.reader.findEntry("report.txt"), 1);
    // The limit is 8 KiB read per candidate, which reading each announced 64 KiB comment would
    // exceed.
    EXPECT_LT(z.source.bytesRead(), static_cast<int64>(candidates) * 0x2000) << z.source.bytesRead();
}

TEST(ZipDirectoryReader, EachDirectoryCheckHasACaseOnlyItRefuses)
{
    const std::string good = Fixture_infozip();
    const size_t end = good.rfind(std::string("PK\x05\x06", 4));
    const size_t directory = good.find(std::string("PK\x01\x02", 4));
    // The directory size is the span from the first central header to the end record.
    const uint32 directorySize = static_cast<uint32>(end - directory);
    // A later end record whose count the directory cannot hold (46 bytes an entry) is dropped and
    // the real one taken: its directory would otherwise be read past its end.
    const uint16 tooMany = static_cast<uint16>(directorySize / 46 + 1);
    Opened counted(good + EndRecord(tooMany, directorySize, static_cast<uint32>(directory), ""));
    ASSERT_EQ(counted.result, 0);
    EXPECT_EQ(counted.reader.entryCount(), 3);
    EXPECT_EQ(counted.reader.readDirectory(), 0);

    // A local header offset inside the directory is refused though it lies inside the archive.
    std::string inside = good;
    // Bytes 42 to 45 of a central header hold the local header offset, and here it is set to one
    // byte inside the directory.
    const uint32 offset = static_cast<uint32>(directory + 1);
    for (int i = 0; i < 4; ++i)
        inside[directory + 42 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    Opened z(inside);
    ASSERT_EQ(z.result, 0);
    // The damage shows only when the directory is read, with error code 4.
    EXPECT_EQ(z.reader.readDirectory(), -1);
    EXPECT_EQ(z.reader.errorCode(), 4);
}

TEST(ZipDirectoryReader, EscapeInANameMeansCodePage437)
{
    // "report.txt" with bit 11 clear: ESC is code page 437's left arrow, not the control code.
    std::string archive = Fixture_infozip();
    // Both the local and the central copy of the name are changed; after the change the copy at at
    // no longer matches, so find moves on to the next.
    for (size_t at = archive.find("report.txt"); at != std::string::npos; at = archive.find("report.txt", at))
        archive[at + 3] = '\x1B';
    Opened z(archive);
    ASSERT_EQ(z.result, 0);
    ASSERT_EQ(z.reader.readDirectory(), 0);
    // ESC comes back as a three-byte UTF-8 sequence in place of the single byte.
    EXPECT_STREQ(z.reader.getEntryName(1), "rep\xE2\x86\x90rt.txt");
}

TEST(ZipLocalTime, SystemZoneOfTheTest)
{
    // The tests run with TZ=Asia/Tokyo (ctest sets it): UTC+9 all year.
    const char* zone = std::getenv("TZ");
    // If TZ is unset, comparing with the empty string stops the test before any case runs.
    ASSERT_STREQ(zone ? zone : "", "Asia/Tokyo");
    struct Case {
        DDateTime utc;
        DDateTime local;
    } cases[] = {
        {{2024, 10, 31, 12, 5, 7}, {2024, 10, 31, 21, 5, 7}},
        {{2024, 12, 31, 20, 0, 0}, {2025, 1, 1, 5, 0, 0}},
        {{2024, 7, 1, 0, 0, 0}, {2024, 7, 1, 9, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ZipLocalTimeOf(c.utc) == c.local) << c.utc.month << "-" << int(c.utc.day);
}

TEST(ZipDirectoryReader, BackslashNamesComeBackWithSlashes)
{
    std::string archive = Fixture_infozip();
    // The byte at index 4 of each copy of "logs/a.log" becomes a backslash.
    for (size_t at = archive.find("logs/a.log"); at != std::string::npos; at = archive.find("logs/a.log", at))
        archive[at + 4] = '\\';
    Opened z(archive);
    ASSERT_EQ(z.result, 0);
    EXPECT_EQ(z.reader.findEntry("logs\\a.log"), 0);
    // The stored backslash comes back as a slash.
    EXPECT_STREQ(z.reader.getEntryName(0), "logs/a.log");
}

TEST(ZipDirectoryReader, HostileArchivesGiveErrors)
{
    const std::string good = Fixture_infozip();
    const size_t end = good.rfind(std::string("PK\x05\x06", 4));
    const size_t directory = good.find(std::string("PK\x01\x02", 4));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"only a local header", good.substr(0, 40)},
        {"cut inside the directory", good.substr(0, directory + 20)},
        {"end record without its comment length", good.substr(0, end + 20)},
        {"huge entry count", good.substr(0, end) + EndRecord(0xFFFE, static_cast<uint32>(end - directory), static_cast<uint32>(directory), "")},
        {"directory pointing at the end record", good.substr(0, end) + EndRecord(3, 0, static_cast<uint32>(end), "")},
        {"directory larger than the file", good.substr(0, end) + EndRecord(3, 0x7FFFFFFF, static_cast<uint32>(directory), "")},
        {"Zip64 markers without Zip64 records", good.substr(0, end) + EndRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "")},
    };
    // A case may be refused at open (code 5) or only by readDirectory (-1); no case may pass both.
    for (const Case& c : cases) {
        Opened z(c.bytes);
        if (z.result == 0)
            EXPECT_EQ(z.reader.readDirectory(), -1) << c.what;
        else
            EXPECT_EQ(z.reader.errorCode(), 5) << c.what;
    }

    // A directory entry that points outside the archive.
    std::string outside = good;
    // Byte 45 is the high byte of the local header offset, so 0x7F makes the offset at least
    // 0x7F000000, past the fixture.
    outside[directory + 42 + 3] = '\x7F';
    Opened z(outside);
    ASSERT_EQ(z.result, 0);
    EXPECT_EQ(z.reader.readDirectory(), -1);
    EXPECT_EQ(z.reader.errorCode(), 4);
    EXPECT_EQ(std::string(z.reader.errorText()).find("Invalid ZIP directory entry ("), 0u);
}

TEST(ZipDirectoryReader, EveryTruncationAndByteDamageIsSurvived)
{
    // Every prefix of each fixture, and every copy with one byte set to 0x00, 0xFF or 0x80, must
    // open or fail without crashing.
    const std::vector<std::string> archives = {Fixture_infozip(), Fixture_python_zip64(), Fixture_infozip_descriptor()};
    int opened = 0;
    for (const std::string& good : archives) {
        std::vector<std::string> damaged;
        for (size_t n = 0; n < good.size(); ++n)
            damaged.push_back(good.substr(0, n));
        for (size_t i = 0; i < good.size(); ++i) {
            for (char value : {'\x00', '\xFF', '\x80'}) {
                std::string bytes = good;
                bytes[i] = value;
                damaged.push_back(bytes);
            }
        }
        for (const std::string& bytes : damaged) {
            Opened z(bytes);
            if (z.result != 0)
                continue;
            ++opened;
            z.reader.readDirectory();
            ZipDirectoryEntry local;
            for (int i = 0; i < z.reader.getEntryCount(); ++i) {
                if (z.reader.readEntryHeader(i, local) == 0) {
                    // For a damaged archive that opens, any local header it reads must start
                    // within the bytes.
                    EXPECT_LE(local.localHeaderOffset, bytes.size());
                }
            }
        }
    }
    // At least one damaged copy must open, so the checks inside the loop were run.
    EXPECT_GT(opened, 0);
}

} // namespace
