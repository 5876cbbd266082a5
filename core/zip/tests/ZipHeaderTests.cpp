/*
 * Tests the ZIP local header, central header and end record, read through CReader over bytes in
 * memory and written through StringWriter. LocalHeader, CentralHeader and Extra build
 * little-endian records with chosen sizes, name, extra fields and comment. CentralHeader always
 * puts 0xFFFFFFFF in both 32-bit sizes, so a Zip64 extra decides them. The tests cover the
 * 4096-byte name limit, Zip64 values, damaged extras, truncation, Unicode path extras,
 * write-and-read round trips, and the helpers for entry names and DOS times.
 */
#include "ZipHeaders.h"

#include "StringWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Appends the low n bytes of value, least significant first.
void Put(std::string& s, uint64 value, int n)
{
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fixed 30 bytes are the signature, version 20, flags 0, method 8, time and date as one 4-byte
// zero, the CRC, both sizes, and the name and extra lengths.
std::string LocalHeader(uint32 compressed32, uint32 uncompressed32, const std::string& name, const std::string& extra)
{
    std::string s = "PK\x03\x04";
    Put(s, 20, 2);
    Put(s, 0, 2);
    Put(s, 8, 2);
    Put(s, 0, 4);
    Put(s, 0x12345678, 4);
    Put(s, compressed32, 4);
    Put(s, uncompressed32, 4);
    Put(s, name.size(), 2);
    Put(s, extra.size(), 2);
    return s + name + extra;
}

// The fixed 46 bytes end with the disk number, internal attributes and external attributes, all
// zero, and then offset32 at bytes 42 to 45.
std::string CentralHeader(const std::string& name, const std::string& extra, const std::string& comment,
                          uint32 offset32 = 0)
{
    std::string s = "PK\x01\x02";
    Put(s, 20, 2);
    Put(s, 20, 2);
    Put(s, 0, 2);
    Put(s, 8, 2);
    Put(s, 0, 4);
    Put(s, 0, 4);
    Put(s, 0xFFFFFFFF, 4);
    Put(s, 0xFFFFFFFF, 4);
    Put(s, name.size(), 2);
    Put(s, extra.size(), 2);
    Put(s, comment.size(), 2);
    Put(s, 0, 2);
    Put(s, 0, 2);
    Put(s, 0, 4);
    Put(s, offset32, 4);
    return s + name + extra + comment;
}

// Each extra block is a 2-byte id and a 2-byte data length, followed by the data.
std::string Extra(uint16 id, const std::string& data)
{
    std::string s;
    Put(s, id, 2);
    Put(s, data.size(), 2);
    return s + data;
}

CReader ReaderOf(const std::string& bytes)
{
    return CReader(bytes.data(), static_cast<int64>(bytes.size()));
}

TEST(ZipHeaders, LocalHeaderNameLengthLimit)
{
    ZipLocalHeader header;
    // The local reader accepts a 4096-byte name and refuses one of 4097 bytes; the central reader
    // refuses 5000 bytes and names the length in errorText.
    CReader ok = ReaderOf(LocalHeader(1, 1, std::string(4096, 'n'), ""));
    EXPECT_EQ(header.read(ok), 0);
    EXPECT_EQ(header.name.length(), 4096);
    CReader tooLong = ReaderOf(LocalHeader(1, 1, std::string(4097, 'n'), ""));
    EXPECT_EQ(header.read(tooLong), -1);
    ZipCentralHeader central;
    CReader central5000 = ReaderOf(CentralHeader(std::string(5000, 'n'), "", ""));
    EXPECT_EQ(central.read(central5000), -1);
    EXPECT_STREQ(central.errorText.str(), "Invalid filename length 5000");
}

TEST(ZipHeaders, Zip64ExtraFieldsFillOnlyTheMarkedValues)
{
    std::string value;
    Put(value, 0x123456789ULL, 8);
    ZipLocalHeader header;
    // Only the uncompressed size is marked with 0xFFFFFFFF, so the single 8-byte value fills it
    // and the compressed size stays at 100.
    CReader in = ReaderOf(LocalHeader(100, 0xFFFFFFFF, "a", Extra(1, value)));
    ASSERT_EQ(header.read(in), 0);
    EXPECT_EQ(header.uncompressedSize, 0x123456789ULL);
    EXPECT_EQ(header.compressedSize, 100u);

    std::string three;
    Put(three, 5000000000ULL, 8);
    Put(three, 6000000000ULL, 8);
    Put(three, 7000000000ULL, 8);
    ZipCentralHeader central;
    // With all three 32-bit fields marked, the three values are taken in order: uncompressed size,
    // compressed size, then offset.
    CReader c = ReaderOf(CentralHeader("b", Extra(1, three), "", 0xFFFFFFFF));
    ASSERT_EQ(central.read(c), 0);
    EXPECT_EQ(central.uncompressedSize, 5000000000ULL);
    EXPECT_EQ(central.compressedSize, 6000000000ULL);
    EXPECT_EQ(central.localHeaderOffset, 7000000000ULL);
}

TEST(ZipHeaders, DamagedExtraFieldsAreErrorsOrSkippedNeverReadPast)
{
    // A Zip64 value cut short is an error; a field longer than the extra data, a remnant under 4
    // bytes, or a Unicode path extra too short for its header is skipped.
    struct Case {
        const char* what;
        std::string extra;
        int result;
    } cases[] = {
        {"Zip64 value cut short", Extra(1, "1234"), -1},
        {"field longer than the extra data", std::string("\x99\x99\x50\x00xyz", 7), 0},
        {"fewer than 4 bytes left", Extra(0x5455, "abcde") + "zz", 0},
        {"exactly 3 bytes left", Extra(0x5455, "abcde") + "zzz", 0},
        {"unicode path too short for its header", Extra(0x7075, "\x01" "ab"), 0},
    };
    for (const Case& c : cases) {
        // Each case ends in "NEXT", so a success must leave the reader exactly at it, with the
        // marked size not replaced.
        const std::string bytes = LocalHeader(1, 0xFFFFFFFF, "name", c.extra) + "NEXT";
        CReader in = ReaderOf(bytes);
        ZipLocalHeader header;
        EXPECT_EQ(header.read(in), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(in.getPosition(), static_cast<int64>(bytes.size()) - 4) << c.what;
            EXPECT_EQ(header.uncompressedSize, 0xFFFFFFFFu) << c.what;
        }
    }
}

TEST(ZipHeaders, TruncatedRecordsFail)
{
    const std::string whole = CentralHeader("name.txt", "", "comment");
    // The cuts fall inside the fixed part, right after it at 46, inside the name at 50, and one
    // byte short of the end.
    for (size_t cut : {size_t(10), size_t(46), size_t(50), whole.size() - 1}) {
        CReader in = ReaderOf(whole.substr(0, cut));
        ZipCentralHeader header;
        EXPECT_EQ(header.read(in), -1) << cut;
    }
    CReader empty = ReaderOf("");
    ZipCentralHeader header;
    EXPECT_EQ(header.read(empty), -1);
    EXPECT_STREQ(header.errorText.str(), "Empty input data");
    ZipEndRecord end;
    // 20 bytes follow the signature, two short of the 22-byte record.
    CReader shortEnd = ReaderOf(std::string("PK\x05\x06", 4) + std::string(16, '\0'));
    EXPECT_EQ(end.read(shortEnd), -1);
}

TEST(ZipHeaders, UnicodePathAndLongComment)
{
    std::string unicode = "\x01" "abcd" "gr\xC3\xBC\xC3\x9F";
    ZipCentralHeader header;
    // The extra is a version byte and four bytes, followed by the UTF-8 path, which becomes
    // unicodePath.
    CReader in = ReaderOf(CentralHeader("gr\x81\xE1", Extra(0x7075, unicode), std::string(4096, 'c')) + "X");
    ASSERT_EQ(header.read(in), 0);
    EXPECT_STREQ(header.unicodePath.str(), "gr\xC3\xBC\xC3\x9F");
    // The reader steps over the 4096-byte comment without keeping it, as the following 'X' shows.
    EXPECT_TRUE(header.comment.isEmpty());
    EXPECT_EQ(in.readByte(), 'X');
}

TEST(ZipHeaders, WrittenRecordsReadBack)
{
    StringWriter out;
    ZipLocalHeader local;
    local.name = "C:\\dir\\file.txt";
    local.method = 8;
    local.crc32 = 0xCAFEBABE;
    local.compressedSize32 = 7;
    local.uncompressedSize32 = 9;
    local.write(out);
    ZipCentralHeader central;
    central.name = local.name;
    central.comment = "note";
    central.localHeaderOffset32 = 0;
    central.write(out);
    ZipEndRecord end;
    end.totalEntries = end.entriesOnDisk = 1;
    end.comment = "archive comment";
    end.commentLength = static_cast<uint16>(end.comment.length());
    end.write(out);
    out.close();

    CReader in = ReaderOf(out.bytes);
    ZipLocalHeader localBack;
    ASSERT_EQ(localBack.read(in), 0);
    // write stores the name without the drive and with slashes, 12 bytes long, and sets flag
    // 0x0800, the UTF-8 name bit.
    EXPECT_STREQ(localBack.name.str(), "dir/file.txt");
    EXPECT_EQ(localBack.nameLength, 12);
    EXPECT_EQ(localBack.flags, 0x0800);
    EXPECT_EQ(localBack.crc32, 0xCAFEBABE);
    ZipCentralHeader centralBack;
    ASSERT_EQ(centralBack.read(in), 0);
    EXPECT_STREQ(centralBack.comment.str(), "note");
    ZipEndRecord endBack;
    ASSERT_EQ(endBack.read(in), 0);
    EXPECT_EQ(endBack.signature, kZipEndSignature);
    EXPECT_STREQ(endBack.comment.str(), "archive comment");
}

TEST(ZipHeaders, NamesAndCommentsTheFormatCannotHoldAreNotWritten)
{
    // Names up to the readers' limit are written whole; a longer one (and one past the 16-bit
    // length field) writes nothing.
    struct Case {
        size_t length;
        bool written;
    } cases[] = {{4096, true}, {4097, false}, {65536 + 10, false}};
    for (const Case& c : cases) {
        const std::string name(c.length, 'n');
        // DString holds the whole name, so any refusal comes from the writers.
        EXPECT_EQ(DString(name.c_str()).length(), static_cast<int64>(c.length));
        DString made;
        // MakeStorableZipEntryName gives the same answer as the writers for the path with its
        // drive.
        EXPECT_EQ(MakeStorableZipEntryName(made, ("C:\\" + name).c_str()), c.written) << c.length;
        StringWriter out;
        ZipLocalHeader local;
        local.name = name.c_str();
        ZipCentralHeader central;
        central.name = name.c_str();
        EXPECT_EQ(local.write(out), c.written) << c.length;
        EXPECT_EQ(central.write(out), c.written) << c.length;
        out.close();
        if (!c.written) {
            EXPECT_EQ(out.bytes, "") << c.length;
            continue;
        }
        CReader in = ReaderOf(out.bytes);
        ZipLocalHeader localBack;
        ASSERT_EQ(localBack.read(in), 0);
        EXPECT_EQ(std::string(localBack.name.str()), name);
        ZipCentralHeader centralBack;
        ASSERT_EQ(centralBack.read(in), 0);
        EXPECT_EQ(std::string(centralBack.name.str()), name);
    }
    StringWriter out;
    ZipCentralHeader central;
    central.name = "a.txt";
    // 0x10000 is one more than a 16-bit length can hold.
    central.comment = std::string(0x10000, 'c').c_str();
    EXPECT_FALSE(central.write(out));
    out.close();
    EXPECT_EQ(out.bytes, "");
}

TEST(ZipHeaders, EntryNamesAndDosTimes)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\dir\\file.txt", "dir/file.txt"},
        {"\\\\server\\share\\a\\b.txt", "a/b.txt"},
        {"\\lead\\x.log", "lead/x.log"},
        {"relative\\y.log", "relative/y.log"},
        {"//two/z", "two/z"},
    };
    // Drives, server and share prefixes, and leading separators are dropped, and backslashes
    // become slashes.
    for (const Case& c : cases) {
        DString name;
        MakeZipEntryName(name, c.path);
        EXPECT_STREQ(name.str(), c.name) << c.path;
    }
    DDateTime t;
    // Date 0x5A3E splits into year 45 + 1980 = 2025, month 1 and day 30; time 0x6B2D splits into
    // hour 13, minute 25 and 13 two-second units, which is 26 seconds.
    SetFromDosDateTime(t, 0x5A3E, 0x6B2D);
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 30);
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 25);
    EXPECT_EQ(t.second, 26);
    uint16 date = 0, time = 0;
    DDateTime written;
    written.year = 2024;
    written.month = 10;
    written.day = 31;
    written.hour = 12;
    written.minute = 5;
    written.second = 7;
    GetDosDateTime(written, date, time);
    // DOS time keeps seconds in halves, so 7 is stored as 3; the year is stored from 1980, so 2024
    // becomes 44.
    EXPECT_EQ(time, 12 * 2048 + 5 * 32 + 3);
    EXPECT_EQ(date, 44 * 512 + 10 * 32 + 31);
}

} // namespace
