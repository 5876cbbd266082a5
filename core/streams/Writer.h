#pragma once
// CWriter: the library's output for byte streams produced front to back. A writer counts what it
// accepts, can cut its output at a byte limit, collects small writes in a buffer and hands them
// on in pieces of bufferLimit bytes, and can copy everything it hands on to a second writer (the
// tee). A target that refuses bytes makes the failure sticky: isOk() turns false and close()
// reports -1.

#include "DOwningPointer.h"
#include "DString.h"
#include "Types.h"

class DStreamBase;

class DCalendarTime;

class CWriter {
public:
    CWriter();
    virtual ~CWriter();
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;

    // Hands bytes to the target, bypassing buffer, limit and counter: the bytes written, or -1.
    virtual int writeBytes(const void* data, int32 length) = 0;
    // Hands the buffered bytes on and empties the buffer.
    virtual void flush();
    // False once the target refused bytes.
    virtual bool isOk();
    // flush; 0, or -1 when any byte could not be handed on.
    virtual int close();

    // Accepts length bytes (nothing for length <= 0), cut at the byte limit.
    void write(const void* data, int64 length);
    void writeByte(int value);
    // Bytes to the tee and the target at once, ahead of anything still buffered; the result of
    // the target's writeBytes (-1 when any piece failed).
    int writeDirect(const void* data, int64 length);
    // Every later write goes straight through; bytes already buffered wait for the next flush.
    void setUnbuffered() { bufferLimit_ = 0; }
    // A buffer of 64 KiB (std::bad_alloc when it cannot be had).
    void setLargeBuffer();

    // Bytes accepted so far (after the limit): the offset of the next byte in the output.
    int64 bytesWritten() const { return bytesWritten_; }
    // 0 = no limit; a negative limit counts as none.
    void setByteLimit(int64 limit) { byteLimit_ = limit > 0 ? limit : 0; }
    bool limitReached() const { return limitReached_; }
    // Every byte handed on is first written to tee (not owned; null for none).
    void setTee(CWriter* tee) { tee_ = tee; }
    int32 bufferLimit() const { return bufferLimit_; }
    int64 bufferedBytes() const { return buffer_.length(); }

protected:
    // Hands bytes to the target in pieces writeBytes can take; false (and the failure kept) when
    // the target took fewer.
    bool handOn(const void* data, int64 length);
    void markFailed() { failed_ = true; }
    bool hasFailed() const { return failed_; }

private:
    // Cuts length at the byte limit and counts what is accepted; false when nothing is.
    bool acceptAtLimit(int64& length);

    int64 bytesWritten_ = 0;
    int64 byteLimit_ = 0;
    DString buffer_;
    int32 bufferLimit_ = 512;
    bool limitReached_ = false;
    bool failed_ = false;
    CWriter* tee_ = nullptr;
};

// A CWriter into any DStreamBase (in practice a CMemoryStream), without buffering. The target is
// not owned and must outlive the writer; a stream handed to adoptStream is deleted with it.
class CWriterToMemoryStream : public CWriter {
public:
    explicit CWriterToMemoryStream(DStreamBase* target);
    ~CWriterToMemoryStream() override;

    int writeBytes(const void* data, int32 length) override;
    // Writes into stream and deletes it with the writer.
    void adoptStream(DStreamBase* stream);

private:
    DOwningPointer<DStreamBase> ownedStream_;
    DStreamBase* target_;
};

// The calendar time as DString::appendDateTime writes it: date, a blank, time.
CWriter& WriteDateTime(CWriter& writer, const DCalendarTime& time);
