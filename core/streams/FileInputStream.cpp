/*
 * Serves the engine's input-stream callbacks either from an open DFile or from a calloc'd memory
 * block, keeping the read position itself. CInputFileBuffer wraps such a stream in a windowed
 * CInputStreamBuffer, and CLineReaderFromFile reads lines through that buffer. The callbacks find
 * their object through userData, which setCallbacks points at this object before any record is
 * copied out.
 */
#include "FileInputStream.h"

#include <cstdlib>
#include <cstring>

namespace {

// Read access that still lets other openers read and write the same file.
const int32 kReadSharingAll = ModeRead | ModeShareWrite | ModeShareRead;

} // namespace

// ---- CFileInputStream ----

CFileInputStream::CFileInputStream()
{
    // The other constructors delegate here, so the record's callbacks are set before any open or
    // attach.
    setCallbacks();
}

CFileInputStream::CFileInputStream(const char* fileName) : CFileInputStream()
{
    open(fileName);
}

CFileInputStream::~CFileInputStream()
{
    close();
}

void CFileInputStream::setCallbacks()
{
    stream_.userData = this;
    stream_.readCallback = &CFileInputStream::readCallback;
    stream_.seekCallback = &CFileInputStream::seekCallback;
    stream_.seek64Callback = &CFileInputStream::seek64Callback;
}

void CFileInputStream::takeFileInfo()
{
    stream_.setSize(file_.getLength());
    stream_.name = file_.getFileName();
    stream_.modified = file_.lastWriteTime();
    stream_.created = file_.creationTime();
}

int CFileInputStream::open(const char* fileName)
{
    close();
    if (file_.open(fileName, kReadSharingAll) != 0)
        return -1;
    takeFileInfo();
    position_ = 0;
    return 0;
}

void CFileInputStream::attachHandle(HANDLE handle, bool owns)
{
    close();
    file_.attachHandle(handle, ModeRead, owns);
    takeFileInfo();
    position_ = 0;
}

char* CFileInputStream::allocateMemory(int32 n)
{
    close();
    if (n < 0)
        n = 0;
    // One zeroed byte more than the n served; for n = 10 the block is 11 bytes and the stream size
    // is 10.
    memory_ = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
    stream_.setSize(memory_ ? n : 0);
    position_ = 0;
    return memory_;
}

bool CFileInputStream::isOpen()
{
    return memory_ != nullptr || file_.isOpen();
}

int CFileInputStream::close()
{
    std::free(memory_);
    memory_ = nullptr;
    // Returns -1 when no file was open, even if a memory block was just freed.
    if (!file_.isOpen())
        return -1;
    file_.close();
    stream_.setSize(0);
    return 0;
}

int32 CFileInputStream::readCallback(void* userData, void* buffer, int32 n)
{
    CFileInputStream* self = static_cast<CFileInputStream*>(userData);
    if (!self->isOpen())
        return -1;
    if (n < 1)
        return 0;
    if (self->memory_) {
        // Copies what is left from the position, cut to n. The rest of the caller's n bytes is
        // zeroed. Example: size 10, position 8, n 5 copies 2 bytes, zeroes 3 and returns 2.
        int64 k = self->getSize() - self->position_;
        k = k < 0 ? 0 : MinOf(k, static_cast<int64>(n));
        if (k > 0)
            std::memcpy(buffer, self->memory_ + self->position_, static_cast<size_t>(k));
        std::memset(static_cast<char*>(buffer) + k, 0, static_cast<size_t>(n - k));
        return static_cast<int32>(k);
    }
    // The file's position follows the reads: a sequential read needs no seek.
    if (self->file_.getPosition() != self->position_ && self->file_.seek(self->position_) != 0)
        return -1;
    return static_cast<int32>(self->file_.read(buffer, n));
}

void CFileInputStream::seekCallback(void* userData, int32 position)
{
    // Only the position is recorded; the file itself is moved by the next readCallback, and only
    // if it is elsewhere.
    static_cast<CFileInputStream*>(userData)->position_ = position;
}

void CFileInputStream::seek64Callback(void* userData, int64 position)
{
    static_cast<CFileInputStream*>(userData)->position_ = position;
}

// ---- CInputFileBuffer ----

CInputFileBuffer::CInputFileBuffer(int windowSize) : CInputStreamBuffer(windowSize) {}

CInputFileBuffer::CInputFileBuffer(const char* fileName, int windowSize) : CInputFileBuffer(windowSize)
{
    open(fileName);
}

CInputFileBuffer::~CInputFileBuffer()
{
    close();
}

int CInputFileBuffer::open(const char* fileName)
{
    if (fileStream_.open(fileName) != 0)
        return -1;
    // false: the stream is a member, so the buffer must not run its release callback.
    attachStream(fileStream_.getStream(), false);
    return 0;
}

void CInputFileBuffer::close()
{
    if (fileStream_.isOpen())
        fileStream_.close();
}

// ---- CLineReaderFromFile ----

CLineReaderFromFile::CLineReaderFromFile(const char* fileName) : CLineReader(nullptr), buffer_(fileName, CInputFileBuffer::kLargeWindow)
{
    // With no source, readLine returns false at once, so a file that cannot be opened gives no
    // lines.
    if (buffer_.isValid())
        setSource(&buffer_);
}

CLineReaderFromFile::~CLineReaderFromFile() = default;
