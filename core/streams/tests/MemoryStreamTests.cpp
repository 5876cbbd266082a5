/*
 * Checks CMemoryStream, which keeps its bytes in 512-byte blocks: the first lives inside the
 * stream and later ones are drawn from an allocator. Also checks CWriterToMemoryStream, which
 * writes into such a stream. PieceRecorder turns every writeBytes call into one string, so a test
 * can see block boundaries in writeTo. LimitedAllocator grants a set number of blocks, so a write
 * can be made to fail partway.
 */
#include "MemoryStream.h"

#include "Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PieceRecorder : public CWriter {
public:
    // The writeTo test counts pieces, so the recorder is made unbuffered before anything is
    // written.
    PieceRecorder() { setUnbuffered(); }
    int writeBytes(const void* data, int32 length) override
    {
        pieces.emplace_back(static_cast<const char*>(data), static_cast<size_t>(length));
        return length;
    }
    std::vector<std::string> pieces;
};

// Byte i is (i * 31 + 7) cut to a char, so neighbouring bytes differ: 7, 38 and 69 for i = 0, 1
// and 2.
std::string Pattern(size_t n)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 31 + 7);
    return s;
}

// Hands out a fixed number of blocks, then none.
class LimitedAllocator : public IAllocator {
public:
    // budget drops even on a refusal, and a budget of 0 or less refuses at once; with budget 2
    // exactly two calls succeed.
    void* allocate(int64 size) override
    {
        if (budget-- <= 0)
            return nullptr;
        return ::operator new(static_cast<size_t>(size));
    }
    void deallocate(void* block) override { ::operator delete(block); }

    int budget = 1000;
};

// 512 bytes fill exactly one block, so blockAt(1) is still null; the 513th byte forces a second
// block.
TEST(MemoryStream, FirstBlockIsInlineAndLaterBlocksComeFromTheSource)
{
    CMemoryStream stream;
    const std::string bytes = Pattern(512);
    EXPECT_EQ(stream.write(bytes.data(), 512), 512);
    EXPECT_EQ(stream.blockCount(), 1);
    EXPECT_EQ(stream.blockAt(1), nullptr);
    EXPECT_EQ(stream.write("x", 1), 1);
    EXPECT_EQ(stream.blockCount(), 2);
    EXPECT_NE(stream.blockAt(1), nullptr);
}

// A seek past the length returns -1 and leaves the position alone, while a seek to the length
// itself is allowed. setLength(10) from position 50 pulls the position back to 10, and
// setLength(11) then cannot grow the stream.
TEST(MemoryStream, SeekSetLengthAndReads)
{
    CMemoryStream stream;
    EXPECT_EQ(stream.seek(1000), -1);
    stream.write("abc", 3);
    EXPECT_EQ(stream.getPosition(), 3);
    EXPECT_EQ(stream.seek(3), 0);
    EXPECT_EQ(stream.seek(4), -1);
    EXPECT_EQ(stream.getPosition(), 3);

    const std::string bytes = Pattern(100);
    CMemoryStream hundred;
    hundred.write(bytes.data(), 100);
    hundred.seek(50);
    EXPECT_EQ(hundred.setLength(10), 0);
    EXPECT_EQ(hundred.getPosition(), 10);
    char out[5];
    EXPECT_EQ(hundred.read(out, 5), 0);
    EXPECT_EQ(hundred.setLength(11), -1);
}

// 1300 bytes come out of writeTo as 512, 512 and 1300 - 1024 = 276, whatever the 700/600 split of
// the writes. readAt caps a 5000-byte request at the 1300 stored and advances at, and the stream
// position ends at 1300 too.
TEST(MemoryStream, ContentRoundTripsAcrossBlocksAndWriteToGivesOnePiecePerBlock)
{
    CMemoryStream stream;
    const std::string bytes = Pattern(1300);
    stream.write(bytes.data(), 700);
    stream.write(bytes.data() + 700, 600);
    PieceRecorder out;
    stream.writeTo(out);
    ASSERT_EQ(out.pieces.size(), 3u);
    EXPECT_EQ(out.pieces[0].size(), 512u);
    EXPECT_EQ(out.pieces[2].size(), 276u);
    EXPECT_EQ(out.pieces[0] + out.pieces[1] + out.pieces[2], bytes);

    std::string back(1300, 0);
    int64 at = 0;
    EXPECT_EQ(stream.readAt(at, &back[0], 5000), 1300);
    EXPECT_EQ(at, 1300);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(stream.getPosition(), 1300);
}

// empty sets the length to 0 but keeps the blocks, so rewriting 600 bytes reuses the same second
// block. clear gives the blocks back.
TEST(MemoryStream, EmptyReusesBlocksAndClearGivesThemBack)
{
    CMemoryStream stream;
    const std::string bytes = Pattern(600);
    stream.write(bytes.data(), 600);
    char* second = stream.blockAt(1);
    stream.empty();
    EXPECT_EQ(stream.getLength(), 0);
    stream.write(bytes.data(), 600);
    EXPECT_EQ(stream.blockAt(1), second);
    stream.clear();
    EXPECT_EQ(stream.blockAt(1), nullptr);
    EXPECT_EQ(stream.getLength(), 0);
}

// The oversized write throws std::bad_alloc but leaves the length, the position and the earlier
// content exactly as before the call.
TEST(MemoryStream, FailedWriteLeavesLengthAndBlocksConsistent)
{
    LimitedAllocator parent;
    CMemoryStream stream(&parent);
    const std::string bytes = Pattern(512 * 40);
    stream.write(bytes.data(), 1000);
    parent.budget = 0; // the blocks left in the first chunk, then nothing
    const int64 length = stream.getLength();
    EXPECT_THROW(stream.write(bytes.data(), static_cast<int64>(bytes.size())), std::bad_alloc);
    EXPECT_EQ(stream.getLength(), length);
    EXPECT_EQ(stream.getPosition(), length);
    std::string back(static_cast<size_t>(length), 0);
    stream.seek(0);
    EXPECT_EQ(stream.read(&back[0], length), length);
    EXPECT_EQ(back, bytes.substr(0, static_cast<size_t>(length)));
}

// Null data or a negative length is refused with -1.
TEST(MemoryStream, BadArguments)
{
    CMemoryStream stream;
    EXPECT_EQ(stream.write(nullptr, 3), -1);
    EXPECT_EQ(stream.write("a", -1), -1);
}

// With a buffer limit of 0 the five bytes are in the stream right after write. A writer built on
// nullptr works once a stream is adopted; without one, isOk reports the failed write.
TEST(WriterToMemoryStream, WritesStraightIntoTheStream)
{
    CMemoryStream stream;
    CWriterToMemoryStream writer(&stream);
    EXPECT_EQ(writer.bufferLimit(), 0);
    writer.write("hello", 5);
    EXPECT_EQ(stream.getLength(), 5);
    EXPECT_EQ(writer.close(), 0);

    CWriterToMemoryStream owning(nullptr);
    owning.adoptStream(new CMemoryStream);
    owning.write("x", 1);
    EXPECT_TRUE(owning.isOk());
    CWriterToMemoryStream nowhere(nullptr);
    nowhere.write("x", 1);
    EXPECT_FALSE(nowhere.isOk());
}

} // namespace
