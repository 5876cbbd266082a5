/*
 * Implements the CWriter pipeline. write and writeByte first pass through the byte limit and
 * counter. They then either collect bytes in buffer_ until bufferLimit_ is reached, or, when
 * unbuffered, hand them straight on. Each path to the target copies the bytes to the tee first and
 * then calls handOn, which splits them into int32 pieces for the subclass's writeBytes. A short
 * piece sets failed_, which isOk and close report.
 */
#include "Writer.h"

#include "DStreamBase.h"

namespace {

const int32 kLargeBuffer = 0x10000;
// Below the int32 range, so the cast of each piece in handOn cannot overflow.
const int64 kLargestPiece = 0x40000000; // what one writeBytes call is given at most

} // namespace

CWriter::CWriter() : buffer_(static_cast<int64>(127)) {}

CWriter::~CWriter() = default;

bool CWriter::isOk()
{
    return !failed_;
}

int CWriter::close()
{
    flush();
    return failed_ ? -1 : 0;
}

void CWriter::setLargeBuffer()
{
    buffer_.reserve(kLargeBuffer);
    bufferLimit_ = kLargeBuffer;
}

bool CWriter::acceptAtLimit(int64& length)
{
    // Example: limit 10, 8 bytes written, a write of 5: it is cut to 2, the counter reaches 10,
    // and the next write is refused. The counter counts accepted bytes, even those the target
    // later refuses.
    if (byteLimit_ > 0 && bytesWritten_ + length > byteLimit_) {
        limitReached_ = true;
        if (bytesWritten_ >= byteLimit_)
            return false;
        length = byteLimit_ - bytesWritten_;
    }
    bytesWritten_ += length;
    return true;
}

bool CWriter::handOn(const void* data, int64 length)
{
    const char* p = static_cast<const char*>(data);
    // Stops at the first short piece; later pieces are not tried.
    while (length > 0) {
        const int32 piece = static_cast<int32>(MinOf(length, kLargestPiece));
        const int written = writeBytes(p, piece);
        if (written != piece) {
            failed_ = true;
            return false;
        }
        p += piece;
        length -= piece;
    }
    return true;
}

void CWriter::write(const void* data, int64 length)
{
    if (length <= 0 || !data || !acceptAtLimit(length))
        return;
    const char* p = static_cast<const char*>(data);
    if (bufferLimit_ == 0) {
        if (tee_)
            tee_->write(p, length);
        handOn(p, length);
        return;
    }
    while (length > 0) {
        // Fills the buffer only up to bufferLimit_ and flushes each time it is full. Example:
        // limit 512 with 500 bytes buffered and a write of 30: 12 are appended, the buffer is
        // flushed, and 18 remain buffered.
        const int64 n = MinOf(length, static_cast<int64>(bufferLimit_) - buffer_.length());
        if (n > 0)
            buffer_.append(p, n);
        if (buffer_.length() >= bufferLimit_)
            flush();
        p += n;
        length -= n;
    }
}

void CWriter::writeByte(int value)
{
    const char c = static_cast<char>(value);
    if (byteLimit_ > 0 && bytesWritten_ + 1 > byteLimit_) {
        limitReached_ = true;
        return;
    }
    ++bytesWritten_;
    if (bufferLimit_ == 0) {
        if (tee_)
            tee_->write(&c, 1);
        handOn(&c, 1);
        return;
    }
    buffer_.append(c);
    if (buffer_.length() >= bufferLimit_)
        flush();
}

int CWriter::writeDirect(const void* data, int64 length)
{
    if (length <= 0 || !data)
        return 0;
    // Neither the byte limit nor bytesWritten sees these bytes, so later offsets taken from
    // bytesWritten do not include them.
    if (tee_)
        tee_->write(data, length);
    return handOn(data, length) ? static_cast<int>(MinOf(length, static_cast<int64>(0x7FFFFFFF))) : -1;
}

void CWriter::flush()
{
    // Also with bufferLimit 0: bytes buffered before setUnbuffered are not lost.
    if (buffer_.isEmpty())
        return;
    if (tee_)
        tee_->write(buffer_.str(), buffer_.length());
    handOn(buffer_.str(), buffer_.length());
    // The buffer is emptied even when handOn failed: those bytes are dropped and only the failure
    // remains.
    buffer_.setLength(0);
}

CWriterToMemoryStream::CWriterToMemoryStream(DStreamBase* target) : target_(target)
{
    setUnbuffered();
}

CWriterToMemoryStream::~CWriterToMemoryStream() = default;

int CWriterToMemoryStream::writeBytes(const void* data, int32 length)
{
    // Without a target every piece reports -1, which handOn turns into a sticky failure.
    return target_ ? static_cast<int>(target_->write(data, length)) : -1;
}

void CWriterToMemoryStream::adoptStream(DStreamBase* stream)
{
    ownedStream_.set(stream);
    target_ = stream;
}
