/*
 * Tests file reading and writing through real files in a temporary folder. They cover the system
 * error for a missing file, the buffer's 2048-byte refill windows, the zero fill when reading a
 * memory block past its end, line splitting of a UTF-16 file, and the writer's buffering, its
 * close on destruction and close's result when the file never opened.
 */
#include "FileInputStream.h"
#include "WriterToFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileInputStream, MissingFileKeepsTheSystemError)
{
    TestFolder folder;
    CInputFileBuffer buffer;
    EXPECT_EQ(buffer.open(folder.file("missing.txt").c_str()), -1);
    EXPECT_EQ(buffer.getLastError(), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(buffer.isValid());
    CLineReaderFromFile lines(folder.file("missing.txt").c_str());
    DString line;
    EXPECT_FALSE(lines.readLine(line));
}

TEST(FileInputStream, FileBufferRefillsInWindowsOf2048Bytes)
{
    TestFolder folder;
    const std::string path = folder.file("five.bin");
    std::string bytes;
    // A repeating byte pattern, so a window read at the wrong offset changes the bytes compared at
    // the end.
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i % 251);
    TestFolder::WriteBytes(path, bytes);
    CInputFileBuffer buffer(path.c_str());
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.getStreamSize(), 5000);
    std::vector<int64> windows{buffer.windowLength()};
    while (buffer.readMore())
        windows.push_back(buffer.windowLength());
    // 5000 bytes fill two whole windows and leave 5000 - 4096 = 904 bytes for the last one.
    EXPECT_EQ(windows, (std::vector<int64>{2048, 2048, 904}));
    EXPECT_FALSE(buffer.endReached());
    ASSERT_TRUE(buffer.seek(0));
    std::string back(5000, 0);
    EXPECT_EQ(buffer.read(&back[0], 5000), 5000);
    EXPECT_EQ(back, bytes);
}

TEST(FileInputStream, MemoryBlockReadZeroFillsPastItsEnd)
{
    CFileInputStream stream;
    char* block = stream.allocateMemory(10);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 10; ++i)
        block[i] = static_cast<char>('0' + i);
    stream.seek(8);
    char out[5] = {'x', 'x', 'x', 'x', 'x'};
    krvInputStream* record = stream.getStream();
    // Only bytes 8 and 9 lie in the 10-byte block. The read reports 2 and zero-fills the other 3
    // bytes of out.
    EXPECT_EQ(record->readCallback(record->userData, out, 5), 2);
    EXPECT_EQ(std::string(out, 5), std::string("89\0\0\0", 5));
    stream.close();
    // After close the same callback reports -1, the value for a source that is not open.
    EXPECT_EQ(record->readCallback(record->userData, out, 5), -1);
}

TEST(FileInputStream, LinesOfAUtf16File)
{
    TestFolder folder;
    const std::string path = folder.file("lines.txt");
    // FF FE marks little-endian UTF-16; the text is "a", CR LF, "b", and the lines come back
    // without their line ends.
    TestFolder::WriteBytes(path, std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
    CLineReaderFromFile lines(path.c_str());
    DString line;
    ASSERT_TRUE(lines.readLine(line));
    EXPECT_STREQ(line.str(), "a");
    ASSERT_TRUE(lines.readLine(line));
    EXPECT_STREQ(line.str(), "b");
    EXPECT_FALSE(lines.readLine(line));
}

TEST(WriterToFile, WritesThroughItsBufferAndClosesOnDestruction)
{
    TestFolder folder;
    const std::string path = folder.file("out.bin");
    std::string bytes(200000, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    {
        CWriterToFile writer(path.c_str());
        ASSERT_TRUE(writer.isOk());
        writer.write(bytes.data(), 100);
        // 200000 bytes exceed the 64 KiB buffer, so several flushes happen; the destructor's close
        // writes the rest.
        writer.write(bytes.data() + 100, static_cast<int64>(bytes.size()) - 100);
        EXPECT_EQ(writer.bytesWritten(), static_cast<int64>(bytes.size()));
    }
    EXPECT_EQ(TestFolder::ReadBytes(path), bytes);
}

TEST(WriterToFile, UnopenableFileIsNotOkAndCloseFailsOnlyWhenBytesAreLost)
{
    TestFolder folder;
    CWriterToFile unused(folder.file("no\\such\\folder\\x.bin").c_str());
    EXPECT_FALSE(unused.isOk());
    // Nothing was written, so close reports 0 even though the file never opened.
    EXPECT_EQ(unused.close(), 0);
    CWriterToFile writer(folder.file("no\\such\\folder\\x.bin").c_str());
    EXPECT_FALSE(writer.isOk());
    writer.write("abc", 3);
    // The three accepted bytes could not reach a file, so close reports -1.
    EXPECT_EQ(writer.close(), -1);
}

} // namespace
