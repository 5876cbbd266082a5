/*
 * Tests two stream helpers. ReadStreamToString reads a DFile from its start into a DString and
 * reports failure for huge or unreadable files. SafeSprintf formats into a fixed buffer under a
 * character limit and returns -1 when the output is cut. ClearBytes zeroes a buffer. Files are
 * created in a TestFolder that is removed when the test ends.
 */
#include "DFile.h"
#include "StreamFunctions.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StreamFunctions, ReadStreamToString)
{
    TestFolder folder;
    const std::string path = folder.file("stream.bin");
    TestFolder::WriteBytes(path, "0123456789");
    DFile file;
    ASSERT_EQ(file.open(path.c_str(), 1025), 0);
    DString out("old");
    // A limit of -1 reads the whole file and replaces the earlier content of out.
    EXPECT_EQ(ReadStreamToString(file, out, -1), 0);
    EXPECT_STREQ(out.str(), "0123456789");
    EXPECT_EQ(ReadStreamToString(file, out, 4), 0); // from the start again
    EXPECT_STREQ(out.str(), "0123");

    DFile big;
    ASSERT_EQ(big.open(folder.file("big.bin").c_str(), 39), 0);
    // The file is 0x40000000 bytes (1 GiB). Reading it fails with -1 and leaves out unchanged.
    ASSERT_EQ(big.setLength(0x40000000LL), 0);
    out = "kept";
    EXPECT_EQ(ReadStreamToString(big, out, -1), -1);
    EXPECT_STREQ(out.str(), "kept");

    // A read that falls short (no read access) is a failure, not zero-filled text.
    DFile writeOnly;
    ASSERT_EQ(writeOnly.open(folder.file("wo.bin").c_str(), 38), 0);
    writeOnly.write("abc", 3);
    EXPECT_EQ(ReadStreamToString(writeOnly, out, -1), -1);
    // After a failed short read the output string is emptied.
    EXPECT_EQ(out.length(), 0);
}

TEST(StreamFunctions, SafeSprintfBoundsAndReportsCuts)
{
    char buffer[8];
    // The return value is the length written, 5 for "42-ab".
    EXPECT_EQ(SafeSprintf(buffer, sizeof buffer, 7, "%d-%s", 42, "ab"), 5);
    EXPECT_STREQ(buffer, "42-ab");
    // The text is cut at the 7-character limit and the call returns -1. The buffer still holds the
    // part that fit.
    EXPECT_EQ(SafeSprintf(buffer, sizeof buffer, 7, "%s", "too long text"), -1);
    EXPECT_STREQ(buffer, "too lon");
    // The limit argument, not the buffer size, decides the cut: 3 characters fit even though the
    // buffer holds 8.
    EXPECT_EQ(SafeSprintf(buffer, sizeof buffer, 3, "%s", "abcdef"), -1);
    EXPECT_STREQ(buffer, "abc");
    ClearBytes(buffer, sizeof buffer);
    // The std::string is built over all 8 bytes, so each byte is checked to be zero, not just the
    // first.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
}

} // namespace
