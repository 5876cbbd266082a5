/*
 * Exercises the loaders that read a file into a DString, DWString or DStringList. Tests write
 * exact bytes with TestFolder, load them back and compare them, covering the maxLength argument,
 * byte-order marks, missing files and over-large files. Failures are checked for their -1 result
 * and for whether they empty or keep the target. Through a CDebugLog whose text sink appends each
 * line to a vector, they are also checked for the single log line they write.
 */
#include "DString.h"
#include "DStringList.h"
#include "DWString.h"
#include "DebugLog.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies s with its stored length so that embedded NUL bytes, as in the ten-byte test file,
// survive the comparison.
std::string Text(const DString& s)
{
    return std::string(s.str(), static_cast<size_t>(s.length()));
}

TEST(FileReading, WholeFilesWithLimits)
{
    TestFolder folder;
    const std::string path = folder.file("ten.bin");
    TestFolder::WriteBytes(path, std::string("0123\0" "56789", 10));
    struct Case {
        ptrdiff_t maxLength;
        std::string expected;
    } cases[] = {{4, "0123"}, {0, std::string("0123\0" "56789", 10)}, {-1, std::string("0123\0" "56789", 10)},
                 {100, std::string("0123\0" "56789", 10)}};
    for (const Case& c : cases) {
        // Each load starts from old, so the expectations also show that earlier content is
        // replaced, not appended to.
        DString text("old");
        EXPECT_EQ(text.loadFromFile(path.c_str(), c.maxLength), 0);
        EXPECT_EQ(Text(text), c.expected) << c.maxLength;
    }
    const std::string empty = folder.file("empty.bin");
    TestFolder::WriteBytes(empty, "");
    DString text("old");
    EXPECT_EQ(text.loadFromFile(empty.c_str(), -1), 0);
    EXPECT_EQ(text.length(), 0);
    const DWString widePath(path.c_str());
    EXPECT_EQ(text.loadFromFile(widePath.str(), 2), 0);
    EXPECT_EQ(Text(text), "01");
}

TEST(FileReading, MissingFilesFailWithOneLogLine)
{
    TestFolder folder;
    std::vector<std::string> lines;
    CDebugLog log;
    // The sink is a capture-free lambda, so it converts to a plain function pointer, and the
    // vector travels through the user pointer.
    log.setUserTextSink([](void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                        &lines);
    log.OpenLog(folder.file("reading.log").c_str(), false);
    DString text("old");
    const std::string missing = folder.file("missing.txt");
    // The failed load returns -1, empties the string and logs one line. Its error number 2 is
    // ERROR_FILE_NOT_FOUND, and two spaces precede Error.
    EXPECT_EQ(text.loadFromFile(missing.c_str(), -1), -1);
    EXPECT_EQ(text.length(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Unable to read file " + missing + "  Error = [2]", 0), 0u) << lines[0];

    DStringList list;
    list.append("kept", -1);
    // A list that fails to load keeps the item it already had.
    EXPECT_EQ(list.loadFromFile(missing.c_str(), false), -1);
    EXPECT_EQ(list.count(), 1);
}

TEST(FileReading, TextFilesLoseTheirMarks)
{
    TestFolder folder;
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBF" "abc", "abc"},
        {std::string("\xFF\xFE" "a\0b\0", 6), "ab"},
        {std::string("\xFF\xFE" "\xE9\0", 4), "\xC3\xA9"},
        {"plain", "plain"},
        {std::string("\xFE\xFF\0a", 4), std::string("\xFE\xFF\0a", 4)}, // big-endian is not recognised
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = folder.file(("text" + std::to_string(n++) + ".txt").c_str());
        TestFolder::WriteBytes(path, c.bytes);
        DString text;
        EXPECT_EQ(text.loadTextFromFile(path.c_str(), -1), 0);
        EXPECT_EQ(Text(text), c.text);
    }

    const std::string wide = folder.file("wide.txt");
    // Five bytes: the mark, the unit a and one odd byte. The odd byte is dropped, leaving only
    // L"a".
    TestFolder::WriteBytes(wide, std::string("\xFF\xFE" "a\0" "x", 5));
    DWString units;
    EXPECT_EQ(units.loadFromFile(wide.c_str(), -1), 0);
    EXPECT_EQ(std::wstring(units.str()), L"a");

    const std::string lines = folder.file("lines.txt");
    TestFolder::WriteBytes(lines, "\xEF\xBB\xBF" "one\r\n\r\ntwo\nthree");
    DStringList list;
    // After the mark is dropped, lines end at CRLF or LF, and the empty line between one and two
    // is not kept, so three items remain.
    ASSERT_EQ(list.loadFromFile(lines.c_str(), false), 0);
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.item(0), "one");
    EXPECT_STREQ(list.item(2), "three");
}

TEST(FileReading, FilesLargerThanTheLimitAreRefused)
{
    TestFolder folder;
    const std::string path = folder.file("sparse.bin");
    DFile file;
    ASSERT_EQ(file.open(path.c_str(), 39), 0);
    // setLength extends the new file past the reader's default limit without the test writing any
    // data.
    ASSERT_EQ(file.setLength(0x40000001LL), 0);
    file.close();
    DString text("old");
    // With no limit the load fails and empties the string. With maxLength 16 the same file reads,
    // giving 16 bytes from the extended region.
    EXPECT_EQ(text.loadFromFile(path.c_str(), -1), -1);
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(text.loadFromFile(path.c_str(), 16), 0); // within a limit it reads
    EXPECT_EQ(text.length(), 16);
}

} // namespace
