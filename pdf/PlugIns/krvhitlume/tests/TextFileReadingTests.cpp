#include "TextFileReading.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Units = std::vector<unsigned>;
using namespace std::string_literals;

TEST(ReadTextFile, DecodesByTheByteOrderMark)
{
    const struct {
        const char* name;
        std::string bytes;
        Units expected;
    } cases[] = {
        {"utf8.txt", "a\xC3\xA9\r\nb", {'a', 0xE9, '\r', '\n', 'b'}},
        {"utf8mark.txt", "\xEF\xBB\xBF" "a\xC3\xA9", {'a', 0xE9}},
        {"utf8pair.txt", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"utf16.txt", "\xFF\xFE" "a\0\xE9\0\r\0\n\0"s, {'a', 0xE9, '\r', '\n'}},
        {"utf16pair.txt", "\xFF\xFE\x3D\xD8\x00\xDE"s, {0xD83D, 0xDE00}},
        {"utf8markonly.txt", "\xEF\xBB\xBF", {}},
        {"utf16markonly.txt", "\xFF\xFE", {}},
        {"empty.txt", "", {}},
        {"zerobyte.txt", "a\0b"s, {'a', 0, 'b'}},
        {"invalid.txt", "\xC3\x41\x80", {0xFFFD, 'A', 0xFFFD}},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        TestFolder::WriteBytes(path, c.bytes);
        DWString text("old");
        ASSERT_EQ(ReadTextFile(path.c_str(), text), 0) << c.name;
        EXPECT_EQ(Units(text.str(), text.str() + text.length()), c.expected) << c.name;
    }
}

TEST(ReadTextFile, MissingFileFailsWithEmptyText)
{
    TestFolder folder;
    for (const std::string& path : {folder.file("missing.txt"), std::string(folder.path())}) {
        DWString text("old");
        EXPECT_EQ(ReadTextFile(path.c_str(), text), -1) << path;
        EXPECT_EQ(text.length(), 0) << path;
    }
}

} // namespace
