/*
 * Tests the block source that memory streams use. A recursive allocator client creates its
 * BlocksForMemoryStream<512> source on the first addBlock. The source carves 512-byte blocks out
 * of chunks taken from a parent allocator and keeps their addresses in a paged list, and
 * resetAllocator hands all of it back. A counting parent lets the tests count each parent
 * allocation and refuse a chosen one. BlockWriter models a stream on top of the client: block 0 is
 * inline and later blocks are added on demand.
 */
#include "MemoryStreamBlocks.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Blocks = MemoryStreamSuballocator::BlocksForMemoryStream<512>;
using Client = AllocatorClientRecursive<Blocks>;

// A minimal stream over the client: the first block inline, further blocks from the client.
class BlockWriter {
public:
    explicit BlockWriter(IAllocator* parent) : client(parent) { std::memset(firstBlock, 0, sizeof firstBlock); }

    void write(const std::string& text)
    {
        for (char c : text) {
            // Byte index size lives in block size / 512, and block k ≥ 1 is the source's block
            // k-1, so the source must hold at least k blocks. For size 512 the block is 1, so one
            // addBlock runs. A false return becomes bad_alloc.
            const int64 block = size / 512;
            while (block > 0 && (!client.suballocator() || client.suballocator()->blockCount() < block)) {
                if (!client.addBlock())
                    throw std::bad_alloc();
            }
            blockAddress(block)[size % 512] = c;
            ++size;
        }
    }
    std::string read() const
    {
        std::string text;
        for (int64 i = 0; i < size; ++i)
            text += blockAddress(i / 512)[i % 512];
        return text;
    }
    char* blockAddress(int64 block) const
    {
        // Block 0 is the inline array. The const_cast only lets this const method return the
        // writable pointer that write needs.
        return block == 0 ? const_cast<char*>(firstBlock) : client.suballocator()->blockAt(block - 1);
    }

    Client client;
    char firstBlock[512];
    int64 size = 0;
};

using StreamBlocks = WithCountingParent;

TEST(MemoryStreamBlocks, TheFirstBlockCreatesTheSource)
{
    Client client;
    EXPECT_EQ(client.suballocator(), nullptr);
    ASSERT_TRUE(client.addBlock());
    ASSERT_NE(client.suballocator(), nullptr);
    EXPECT_TRUE(client.ownsSuballocator());
    EXPECT_EQ(client.suballocator()->blockCount(), 1);
    EXPECT_EQ(client.suballocator()->totalBytes(), 512);
    EXPECT_EQ(client.suballocator()->chunkSize(), 8032);
}

TEST_F(StreamBlocks, SixteenBlocksTakeTwoChunksAndEverythingGoesBack)
{
    {
        Client client(&parent);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(client.addBlock());
        Blocks* source = client.suballocator();
        // Source storage, the list's page vector and first page, two chunks.
        EXPECT_EQ(parent.allocations, 5);
        EXPECT_EQ(source->blockAt(14), source->blockAt(0) + 14 * 512); // fifteen share a chunk
        // The sixteenth block does not fit in the first chunk, so it sits at the start of head()'s
        // data, which is the chunk taken for it.
        EXPECT_EQ(source->blockAt(15), const_cast<Blocks::Chunk*>(source->head())->dataStart());
        // An index equal to blockCount gives null rather than failing.
        EXPECT_EQ(source->blockAt(16), nullptr);
        // Resetting returns all five parent allocations and drops the source, and the client can
        // then build a fresh one.
        client.resetAllocator();
        EXPECT_EQ(parent.outstanding(), 0);
        EXPECT_EQ(client.suballocator(), nullptr);
        ASSERT_TRUE(client.addBlock()); // a new source
        EXPECT_EQ(client.suballocator()->blockCount(), 1);
    }
}

TEST_F(StreamBlocks, TheBlockListGrowsAPageEvery256Blocks)
{
    Client client(&parent);
    for (int i = 0; i < 256; ++i)
        client.addBlock();
    // 256 blocks fit on one page of the block list, and the 257th adds a second page.
    EXPECT_EQ(client.suballocator()->blockList().pageCount(), 1);
    client.addBlock();
    EXPECT_EQ(client.suballocator()->blockList().pageCount(), 2);
    EXPECT_EQ(client.suballocator()->blockCount(), 257);
    EXPECT_NE(client.suballocator()->blockAt(256), nullptr);
}

TEST_F(StreamBlocks, AWriterKeepsItsBytesAcrossBlocks)
{
    BlockWriter writer(&parent);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char>('a' + i % 26);
    // The last byte, index 2999, falls in block 2999 / 512 = 5, so the source must hold five
    // blocks.
    writer.write(text);
    EXPECT_EQ(writer.client.suballocator()->blockCount(), 5); // 3000 bytes: inline + 5 blocks
    EXPECT_EQ(writer.read(), text);
}

TEST_F(StreamBlocks, ParentFailures)
{
    Client client(&parent);
    // refuseAfter(n) lets n more parent allocations succeed and refuses the next. With 0, the
    // source's own storage is refused, and the exception reports that size.
    parent.refuseAfter(0);
    try {
        client.addBlock();
        FAIL() << "no exception";
    } catch (const allocator_bad_alloc& e) {
        EXPECT_EQ(e.requestedSize(), sizeof(Blocks));
    }
    parent.refuseAfter(2); // storage and page vector, but not the list's first page
    EXPECT_THROW(client.addBlock(), allocator_bad_alloc);
    // A failure partway through building the source leaves the client with no source, so the next
    // attempt starts over.
    EXPECT_EQ(client.suballocator(), nullptr);

    parent.refuseAfter(-1);
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(client.addBlock());
    parent.refuseAfter(0); // the next chunk
    // Once the source exists, a refused chunk makes addBlock return false instead of throwing, and
    // the count stays at 15.
    EXPECT_FALSE(client.addBlock());
    EXPECT_EQ(client.suballocator()->blockCount(), 15);
    parent.refuseAfter(-1);
    EXPECT_TRUE(client.addBlock());
    EXPECT_EQ(client.suballocator()->blockCount(), 16);
}

TEST(MemoryStreamBlocks, TheBaseClientCannotCreateFromAParent)
{
    CountingAllocator parent;
    AllocatorClientBase<Blocks> client(&parent);
    try {
        client.addBlock();
        FAIL() << "no exception";
    } catch (const allocator_bad_alloc& e) {
        // The base client does not create a source from a parent; it throws with a requested size
        // of 0.
        EXPECT_EQ(e.requestedSize(), 0u);
    }
    AllocatorClientBase<Blocks> heapClient; // without a parent it builds on the heap
    EXPECT_TRUE(heapClient.addBlock());
}

TEST(MemoryStreamBlocks, ResetWithoutASourceDoesNothingAndAppendBlockOnlyRecords)
{
    Client client;
    client.resetAllocator();
    EXPECT_EQ(client.suballocator(), nullptr);
    // getAllocator still hands back a usable source here, although suballocator() is null.
    Blocks* source = client.getAllocator();
    char outside[512];
    // appendBlock only records the given address: blockAt returns it and totalBytes counts it, but
    // no chunk is taken.
    source->appendBlock(outside);
    EXPECT_EQ(source->blockAt(0), outside);
    EXPECT_EQ(source->head(), nullptr); // nothing allocated
    EXPECT_EQ(source->totalBytes(), 512);
}

} // namespace
