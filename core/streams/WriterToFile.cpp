/*
 * Implements a file writer on the CWriter buffer. The constructor sets the 64 KiB buffer and then
 * opens the file, writing, creating and truncating. Each piece from handOn is written at
 * position_, the offset just past the last byte written. close and the destructor flush before
 * closing.
 */
#include "WriterToFile.h"

namespace {

const int32 kWriteCreateTruncate = ModeWrite | ModeCreate | ModeTruncate;

} // namespace

CWriterToFile::CWriterToFile(const char* fileName) : CWriterToFile(fileName, false) {}

CWriterToFile::CWriterToFile(const char* fileName, bool refuseLinks)
{
    setLargeBuffer();
    file_.setRefuseLinks(refuseLinks);
    file_.open(fileName, kWriteCreateTruncate);
}

CWriterToFile::~CWriterToFile()
{
    if (file_.isOpen())
        close();
}

int CWriterToFile::open(const char* fileName)
{
    // Only position_ is reset. Bytes still buffered and bytesWritten carry over, so buffered bytes
    // land at offset 0 of the new file.
    position_ = 0;
    return file_.open(fileName, kWriteCreateTruncate);
}

int CWriterToFile::writeBytes(const void* data, int32 length)
{
    // Seeking before each write keeps pieces back to back at position_; a failed seek counts as a
    // refused piece.
    if (file_.seek(position_) != 0)
        return -1;
    const int64 written = file_.write(data, length);
    if (written > 0)
        position_ += written;
    return static_cast<int>(written);
}

bool CWriterToFile::isOk()
{
    return file_.isOpen() && !hasFailed();
}

int CWriterToFile::close()
{
    // Without an open file: 0 when nothing was given to write, -1 when bytes were lost.
    if (!file_.isOpen())
        return bytesWritten() == 0 && !hasFailed() ? 0 : -1;
    // The flush comes before the file closes, so the buffered bytes still reach it.
    flush();
    file_.close();
    return hasFailed() ? -1 : 0;
}
