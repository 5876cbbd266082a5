#pragma once
// Stream readers over files: CFileInputStream fills the engine's input-stream record with its
// own callbacks and serves them from a DFile (or a zero-filled memory block); CInputFileBuffer
// reads a file through a 2048-byte window; CLineReaderFromFile reads a file's lines.

#include "DFile.h"
#include "InputStream.h"
#include "LineReader.h"

class CFileInputStream : public krvInputStreamReader {
public:
    CFileInputStream();
    explicit CFileInputStream(const char* fileName);
    ~CFileInputStream() override;

    // Opens the file for reading, others allowed to read and write: 0, or -1 with the system's
    // error in getLastError.
    int open(const char* fileName);
    void attachHandle(HANDLE handle, bool owns);
    // Later opens refuse a symbolic link, junction or hard-linked file (DFile::setRefuseLinks).
    void setRefuseLinks(bool on) { file_.setRefuseLinks(on); }
    // Serves n zero-filled bytes from memory instead of a file; null when they cannot be had.
    char* allocateMemory(int32 n);
    virtual bool isOpen();
    // 0, or -1 when the file was not open.
    virtual int close();
    uint32 getLastError() const { return file_.getLastError(); }
    // The file's last write time (UTC) as recorded when it was opened.
    void getLastWriteTime(DDateTime& out) const { out = file_.lastWriteTime(); }

private:
    static int32 readCallback(void* userData, void* buffer, int32 n);
    static void seekCallback(void* userData, int32 position);
    static void seek64Callback(void* userData, int64 position);
    void takeFileInfo();
    void setCallbacks();

    DFile file_;
    char* memory_ = nullptr;
    DString name_;
    DString displayName_;
};

class CInputFileBuffer : public CInputStreamBuffer {
public:
    static const int kDefaultWindow = 2048;
    // For reading whole files front to back: fewer, larger reads.
    static const int kLargeWindow = 0x10000;

    explicit CInputFileBuffer(int windowSize = kDefaultWindow);
    // Opens and attaches fileName; a file that cannot be opened leaves an unattached buffer.
    explicit CInputFileBuffer(const char* fileName, int windowSize = kDefaultWindow);
    ~CInputFileBuffer() override;

    bool isValid() override { return fileStream_.isOpen(); }
    // 0, or -1 when the file cannot be opened.
    int open(const char* fileName);
    void close();
    void setRefuseLinks(bool on) { fileStream_.setRefuseLinks(on); }
    uint32 getLastError() const { return fileStream_.getLastError(); }
    void getLastWriteTime(DDateTime& out) const { fileStream_.getLastWriteTime(out); }

private:
    CFileInputStream fileStream_;
};

// The lines of a file, read through a 64 KiB window; a file that cannot be opened gives no lines.
class CLineReaderFromFile : public CLineReader {
public:
    explicit CLineReaderFromFile(const char* fileName);
    ~CLineReaderFromFile() override;
    bool isOpen() { return buffer_.isValid(); }

private:
    CInputFileBuffer buffer_;
};
