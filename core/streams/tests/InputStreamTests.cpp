/*
 * Exercises krvInputStream, a stream described by read, seek and release callbacks, together with
 * the reader that attaches to it, the windowed CInputStreamBuffer and CInputStreamBufferHolder.
 * MemorySource serves a std::string through the record's callbacks and counts reads and releases.
 * With those counts a test can see when the buffer refills a window and whether it hands the
 * stream back. SizeRecordingAllocator logs every block size it grants and keeps a live count.
 * Tests use it to check what storage a buffer requests, that every block comes back, and what
 * happens when allocation is refused.
 */
#include "InputStream.h"

#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A stream over a string through the record's callbacks, counting the reads.
struct MemorySource {
    // The record's userData points at this object and every callback casts it back, so a
    // MemorySource must stay where it was built for as long as its record is used.
    explicit MemorySource(std::string bytes) : data(std::move(bytes))
    {
        record.init();
        record.userData = this;
        // Returns at most the bytes left after position: on "abc" at position 1, a request for 8
        // gives 2. position moves only through the seek callback, so each read starts where the
        // last seek left it.
        record.readCallback = [](void* user, void* buffer, int32 n) -> int32 {
            MemorySource* self = static_cast<MemorySource*>(user);
            // Every call is counted, even one that returns nothing, so a test can tell whether a
            // seek forced a refill.
            ++self->reads;
            const int64 k = std::min<int64>(n, static_cast<int64>(self->data.size()) - self->position);
            std::memcpy(buffer, self->data.data() + self->position, static_cast<size_t>(k));
            return static_cast<int32>(k);
        };
        record.seekCallback = [](void* user, int32 p) { static_cast<MemorySource*>(user)->position = p; };
        record.releaseCallback = [](void* user) { ++static_cast<MemorySource*>(user)->releases; };
        record.setSize(static_cast<int64>(data.size()));
    }
    std::string data;
    int64 position = 0;
    int reads = 0;
    int releases = 0;
    krvInputStream record;
};

// Heap blocks, counted by size; refuses every request once refuse is set.
class SizeRecordingAllocator : public IAllocator {
public:
    // A refused request returns null without logging a size or counting a live block, so sizes
    // lists only blocks actually handed out.
    void* allocate(int64 size) override
    {
        if (refuse)
            return nullptr;
        sizes.push_back(size);
        ++live;
        return std::malloc(static_cast<size_t>(size));
    }
    // Null blocks leave live unchanged, so only real blocks are counted down and live returns to 0
    // once all of them are freed.
    void deallocate(void* block) override
    {
        if (block)
            --live;
        std::free(block);
    }
    bool refuse = false;
    int live = 0;
    std::vector<int64> sizes;
};

// Builds n bytes cycling through a to z; index 27 holds b because 27 % 26 is 1.
std::string Letters(int n)
{
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

// init must set structSize to 216. When the outside structSize is 0, clear(n) zeroes the first n
// bytes, leaves the rest untouched and stores n. The 0x11 fill on each side of offset 74 shows
// this.
TEST(InputStreamRecord, ClearCopyAndSize)
{
    krvInputStream a;
    a.init();
    EXPECT_EQ(a.structSize, 216);
    krvInputStream b;
    std::memset(static_cast<void*>(&b), 0x11, sizeof(b));
    b.structSize = 0;
    b.clear(74);
    EXPECT_EQ(b.structSize, 74);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&b)[73], 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&b)[74], 0x11);
    // An outside size beyond the record clears the record and is stored clamped.
    b.structSize = 100000;
    b.clear(74);
    EXPECT_EQ(b.structSize, 216);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&b)[215], 0);

    // copyFrom takes the first 74 bytes of a record whose structSize is 0 and zero-fills the rest
    // of the destination, which keeps its own structSize of 216.
    krvInputStream older;
    std::memset(static_cast<void*>(&older), 0x22, sizeof(older));
    older.structSize = 0;
    a.copyFrom(older, 74);
    EXPECT_EQ(a.structSize, 216);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&a)[73], 0x22);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&a)[74], 0);

    // A size that fits is returned as given. For 0x80000000, setSize returns 0 while size64 still
    // holds the full value.
    EXPECT_EQ(a.setSize(100), 100);
    EXPECT_EQ(a.setSize(0x80000000LL), 0);
    EXPECT_EQ(a.size64, 0x80000000LL);
}

// A record with a null read callback fails hasCallbacks, and a reader attached to it reports size
// 0. Attaching the same reader to a complete record afterwards works normally.
TEST(InputStreamReader, AttachRefusesARecordWithoutCallbacks)
{
    MemorySource source("abc");
    EXPECT_TRUE(source.record.hasCallbacks());
    krvInputStream broken = source.record;
    broken.readCallback = nullptr;
    EXPECT_FALSE(broken.hasCallbacks());
    krvInputStreamReader reader(broken);
    EXPECT_EQ(reader.getSize(), 0);
#ifdef _WIN32
    // A callback address where no code is mapped is refused like a missing one.
    broken = source.record;
    broken.seekCallback = reinterpret_cast<krvSeekCallback>(static_cast<uintptr_t>(0x10));
    EXPECT_FALSE(broken.hasCallbacks());
    reader.attach(broken);
    EXPECT_EQ(reader.getSize(), 0);
#endif
    reader.attach(source.record);
    EXPECT_EQ(reader.getSize(), 3);
    char buffer[8] = {};
    reader.seek(1);
    // After seek(1) on "abc" only "bc" is left, so the read returns 2 although 8 were requested.
    EXPECT_EQ(reader.read(buffer, 8), 2);
    EXPECT_STREQ(buffer, "bc");
}

// getInfo returns the size and fills both name and displayName from the record's name. The 0x7F
// fill proves each checked field is written.
TEST(InputStreamReader, InfoRecord)
{
    MemorySource source("abcdef");
    source.record.name = "c:\\docs\\a.txt";
    krvInputStreamReader reader(source.record);
    krvDocumentInfo info;
    std::memset(static_cast<void*>(&info), 0x7F, sizeof(info));
    EXPECT_EQ(reader.getInfo(info), 6u);
    EXPECT_STREQ(info.name, "c:\\docs\\a.txt");
    EXPECT_STREQ(info.displayName, "c:\\docs\\a.txt");
    EXPECT_EQ(info.size64, 6);
    EXPECT_EQ(info.flag, 0);
}

// 5000 bytes in 2048-byte windows split as 2048, 2048 and 5000 - 4096 = 904. Seeking to 2047 and
// reading one byte leaves the cursor at the end of the first window, so each readMore moves on to
// the next window until none is left.
TEST(InputStreamBuffer, RefillsInWindowsAndSeeksWithinThem)
{
    MemorySource source(std::string(5000, 'x'));
    CInputStreamBuffer buffer(2048);
    buffer.attachStream(&source.record, true);
    EXPECT_EQ(buffer.windowLength(), 2048);
    std::vector<int64> windows{buffer.windowLength()};
    buffer.seek(2047);
    buffer.readByte();
    while (buffer.readMore())
        windows.push_back(buffer.windowLength());
    EXPECT_EQ(windows, (std::vector<int64>{2048, 2048, 904}));
    EXPECT_FALSE(buffer.endReached());
    EXPECT_EQ(buffer.windowStart(), 5000);

    // After the loop the window starts at 5000, so seek(100) must read again. Positions 101 and
    // 100 then lie inside the new window and cost no reads.
    const int readsBefore = source.reads;
    buffer.seek(100);
    const int readsAfterFar = source.reads;
    buffer.seek(101);
    buffer.seek(100);
    EXPECT_EQ(source.reads, readsAfterFar);
    EXPECT_GT(readsAfterFar, readsBefore);
    EXPECT_EQ(buffer.getPosition(), 100);

    // Seeking to exactly the length succeeds and lands at the end. One byte further is refused
    // with false, or with an exception once setThrowOnBadSeek(true) is set.
    EXPECT_TRUE(buffer.seek(5000));
    EXPECT_TRUE(buffer.isAtEnd());
    EXPECT_FALSE(buffer.seek(5001));
    buffer.setThrowOnBadSeek(true);
    EXPECT_ANY_THROW(buffer.seek(5001));
}

// 7000 bytes need 13 full 512-byte windows and one of 7000 - 6656 = 344, yet a single read call
// returns them all in order.
TEST(InputStreamBuffer, ReadsAcrossWindowsAndReleasesAnOwnedStream)
{
    std::string bytes;
    for (int i = 0; i < 7000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    MemorySource source(bytes);
    {
        CInputStreamBuffer buffer(&source.record, 512);
        std::string all(bytes.size(), 0);
        EXPECT_EQ(buffer.read(&all[0], static_cast<int64>(all.size())), static_cast<int64>(bytes.size()));
        EXPECT_EQ(all, bytes);
        EXPECT_EQ(buffer.getPermille(), 1000);
        // The record is reattached as owned. By the end of the scope the release callback has run
        // exactly once.
        buffer.attachStream(&source.record, true);
    }
    EXPECT_EQ(source.releases, 1);
}

// The read callback claims 1 << 30 bytes without writing any. The window still comes out at 4, the
// record's size, not the claimed count or the 16-byte capacity.
TEST(InputStreamBuffer, CallbackClaimingTooMuchIsNotBelieved)
{
    MemorySource source("abcd");
    source.record.readCallback = [](void*, void*, int32) -> int32 { return 1 << 30; };
    CInputStreamBuffer buffer(&source.record, 16);
    EXPECT_EQ(buffer.windowLength(), 4);
}

} // namespace

// The allocator-backed constructor requests its one 2050-byte block before any stream exists. 7000
// bytes then pass through it, leaving a last window of 7000 - 6144 = 856.
TEST(InputStreamBuffer, StorageFromAnAllocatorServesTheWholeStream)
{
    const std::string bytes = Letters(7000);
    MemorySource source(bytes);
    SizeRecordingAllocator allocator;
    {
        CInputStreamBuffer buffer(&allocator);
        ASSERT_EQ(allocator.sizes, std::vector<int64>{2050});
        buffer.attachStream(&source.record, false);
        std::string all(bytes.size(), 0);
        EXPECT_EQ(buffer.read(&all[0], static_cast<int64>(all.size())), static_cast<int64>(bytes.size()));
        EXPECT_EQ(all, bytes);
        EXPECT_EQ(buffer.windowLength(), 7000 - 3 * 2048); // windows of 2048 bytes
    }
    EXPECT_EQ(allocator.live, 0);

    allocator.refuse = true;
    // A refused block makes the constructor throw allocator_bad_alloc. No stream was attached, so
    // nothing is released.
    EXPECT_THROW(CInputStreamBuffer refused(&allocator), allocator_bad_alloc);
    EXPECT_EQ(source.releases, 0);
}

// attachNew builds a fresh buffer for each stream and frees the old one, so live stays at 1. When
// the allocator refuses, attachNew throws and the holder is left with no buffer at all, not the
// previous one.
TEST(InputStreamBuffer, HolderReplacesItsBufferAndNeverOwnsTheStream)
{
    MemorySource first(Letters(3000));
    MemorySource second("second stream");
    SizeRecordingAllocator allocator;
    {
        CInputStreamBufferHolder holder(&allocator);
        EXPECT_EQ(holder.buffer(), nullptr);
        CInputStreamBuffer& a = holder.attachNew(&first.record);
        EXPECT_EQ(&a, holder.buffer());
        char head[4] = {};
        EXPECT_EQ(a.read(head, 3), 3);
        EXPECT_STREQ(head, "abc");

        CInputStreamBuffer& b = holder.attachNew(&second.record);
        EXPECT_EQ(allocator.live, 1); // the first buffer is gone
        std::string text(13, 0);
        EXPECT_EQ(b.read(&text[0], 13), 13);
        EXPECT_EQ(text, "second stream");

        allocator.refuse = true;
        EXPECT_THROW(holder.attachNew(&first.record), allocator_bad_alloc);
        EXPECT_EQ(holder.buffer(), nullptr);
    }
    // Every block is freed with the holder, yet neither stream's release callback ran, matching a
    // holder that never owns its streams.
    EXPECT_EQ(allocator.live, 0);
    EXPECT_EQ(first.releases, 0);
    EXPECT_EQ(second.releases, 0);
}
