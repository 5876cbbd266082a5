/*
 * Exercises CWriter's buffering, tee, byte limit, sticky failure, direct writes and date-time
 * output through RecordingWriter. RecordingWriter overrides writeBytes to keep each piece it
 * receives, and it can accept fewer bytes than offered. Each test writes through the base class,
 * then calls flush or close, and compares the recorded pieces, counters and status.
 */
#include "Writer.h"

#include "CalendarTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every writeBytes call; can refuse bytes after a budget.
class RecordingWriter : public CWriter {
public:
    int writeBytes(const void* data, int32 length) override
    {
        // A budget of -1 means no limit. Otherwise at most budget bytes are taken, e.g. budget 3
        // with length 6 takes 3 and returns 3, which the writer sees as a refusal.
        const int32 taken = budget < 0 ? length : std::min(length, budget);
        if (budget >= 0)
            budget -= taken;
        pieces.emplace_back(static_cast<const char*>(data), taken);
        return taken;
    }
    std::string all() const
    {
        std::string s;
        for (const std::string& p : pieces)
            s += p;
        return s;
    }
    std::vector<std::string> pieces;
    int32 budget = -1;
};

TEST(Writer, BufferedWriterHandsOnPiecesOfTheBufferLimit)
{
    RecordingWriter w;
    const std::string text(1300, 'x');
    w.write(text.data(), static_cast<int64>(text.size()));
    // With a 512-byte buffer, 1300 bytes hand on 512 at a time. Two pieces make 1024, and 1300 -
    // 1024 = 276 stay buffered until close.
    ASSERT_EQ(w.pieces.size(), 2u);
    EXPECT_EQ(w.pieces[0].size(), 512u);
    EXPECT_EQ(w.bufferedBytes(), 276);
    EXPECT_EQ(w.close(), 0);
    EXPECT_EQ(w.all(), text);
    EXPECT_EQ(w.bytesWritten(), 1300);
}

TEST(Writer, UnbufferedWriterPassesEveryWriteAndTeeSeesItAtOnce)
{
    RecordingWriter w;
    RecordingWriter tee;
    tee.setUnbuffered();
    w.setUnbuffered();
    w.setTee(&tee);
    w.write("abc", 3);
    w.writeByte('d');
    // Unbuffered, each call reaches writeBytes as its own piece, even a single byte.
    EXPECT_EQ(w.pieces, (std::vector<std::string>{"abc", "d"}));
    EXPECT_EQ(tee.all(), "abcd");
}

TEST(Writer, TeeOfBufferedWriterGetsBytesAtFlush)
{
    RecordingWriter w;
    RecordingWriter tee;
    tee.setUnbuffered();
    w.setTee(&tee);
    w.write("hello", 5);
    // Nothing reaches the tee while the bytes sit in the buffer.
    EXPECT_EQ(tee.all(), "");
    w.flush();
    EXPECT_EQ(tee.all(), "hello");
}

TEST(Writer, ByteLimitCutsWritesAndDropsBytes)
{
    RecordingWriter w;
    w.setByteLimit(5);
    w.write("abcd", 4);
    w.write("efgh", 4);
    w.writeByte('z');
    // The limit of 5 takes "abcd" whole, then only "e" of the second write, and drops the rest and
    // 'z'.
    EXPECT_TRUE(w.limitReached());
    EXPECT_EQ(w.bytesWritten(), 5);
    w.close();
    EXPECT_EQ(w.all(), "abcde");
}

TEST(Writer, BytesBufferedBeforeSetUnbufferedReachTheTargetAtFlush)
{
    RecordingWriter w;
    w.write("ab", 2);
    w.setUnbuffered();
    w.write("cd", 2);
    w.flush();
    EXPECT_EQ(w.all(), "cdab"); // buffered bytes come after the direct ones, but are not lost
}

TEST(Writer, RefusedBytesMakeTheFailureSticky)
{
    RecordingWriter w;
    w.setUnbuffered();
    w.budget = 3;
    w.write("abcdef", 6);
    EXPECT_FALSE(w.isOk());
    w.budget = -1;
    w.write("gh", 2);
    EXPECT_FALSE(w.isOk());
    // The later write succeeded, yet isOk and close still report the earlier refusal.
    EXPECT_EQ(w.close(), -1);
}

TEST(Writer, WriteDirectBypassesBufferAndCounter)
{
    RecordingWriter w;
    w.write("buffered", 8);
    // writeDirect returns the accepted count, leaves bytesWritten at 8, and goes ahead of the
    // still-buffered bytes.
    EXPECT_EQ(w.writeDirect("direct", 6), 6);
    EXPECT_EQ(w.bytesWritten(), 8);
    w.flush();
    EXPECT_EQ(w.all(), "directbuffered");
}

TEST(Writer, WriteDateTimeWritesTheDateABlankAndTheTime)
{
    DCalendarTime value("12/31/1997 9:20:15");
    RecordingWriter writer;
    EXPECT_EQ(&WriteDateTime(writer, value), &writer);
    writer.flush();
    EXPECT_EQ(writer.all(), "12/31/1997 09:20:15");
}

} // namespace
