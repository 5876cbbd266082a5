#pragma once
// DFile: the library's file stream over a Windows file handle. UTF-8 names, long names made safe
// with the "\\?\" prefix, optional retries of failed reads and writes, and failures reported in
// one text ("File I/O error ...") through the debug log and, when asked to, by DFileException.

#include "DDateTime.h"
#include "DStreamBase.h"
#include "DString.h"
#include "DWString.h"

#include <windows.h>

// Open-mode bits.
enum : int32 {
    ModeRead = 0x1,
    ModeWrite = 0x2,
    ModeCreate = 0x4, // only together with ModeWrite
    ModeTruncate = 0x20,
    ModeShareWrite = 0x40,
    ModeShareRead = 0x80,
    ModeKeepAccessTime = 0x100,
    ModeShareNonConflicting = 0x400,
};

// The prefix of the library's temporary file names.
extern const char* TempFilePrefix;

// A file's three times.
struct DFileTimes {
    bool valid = false;
    bool hasLastAccess = false;
    bool hasCreation = false;
    bool hasLastWrite = false;
    FILETIME lastAccess {};
    FILETIME creation {};
    FILETIME lastWrite {};

    void readFromHandle(HANDLE handle);
    void setFromHandleInfo(const BY_HANDLE_FILE_INFORMATION& info);
    BOOL applyToHandle(HANDLE handle) const;
};

class DFile;

// Thrown by value by a DFile opened to throw.
class DFileException {
public:
    DFileException();
    explicit DFileException(DFile& file);
    void setError(int64 code);
    void setMessage(const char* text);

    int64 position = 0;
    int64 length = 0;
    bool isSet = false;
    int64 errorCode = 0;
    char message[1024];
    char fileName[512];
};

class DFile : public DStreamBase {
public:
    DFile();
    ~DFile() override;
    DFile(const DFile&) = delete;
    DFile& operator=(const DFile&) = delete;

    int64 getLength() override { return length_; }
    int64 getPosition() override { return position_; }
    int64 read(void* data, int64 size) override { return readBlock(data, size); }
    int64 write(const void* data, int64 size) override { return writeBlock(data, size); }
    // Stores the position, then moves the handle there; -1 when the system refuses.
    int32 seek(int64 position) override;
    int32 setLength(int64 length) override;
    bool canWrite() override { return canWrite_; }
    bool canRead() override { return canRead_; }
    bool canSeek() override { return true; }

    // Gives the handle to the caller without closing it and resets the object.
    virtual HANDLE detachHandle();
    // 0, or -1 with the system's error kept in getLastError (nothing logged or thrown).
    virtual int32 open(const char* name, int32 mode);
    int32 open(const wchar_t* name, int32 mode);
    virtual void close();
    // Reads at most up to the length this object knows; every byte of data not read is zeroed.
    // The bytes read: 0 when the read failed (logged; data all zero), -1 at the end or without
    // read access.
    virtual int64 readBlock(void* data, int64 size);
    // The bytes written, -1 without write access or when not open. A failed write returns 0 and
    // leaves the position where it was.
    virtual int64 writeBlock(const void* data, int64 size);

    void reset();
    void attachHandle(HANDLE handle, int32 mode, bool owns);
    void attachHandle(HANDLE handle, int32 mode, bool owns, const char* name);
    void closeHandle();
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    uint32 getLastError() const { return lastError_; }
    const char* getFileName() const { return fileName_.str(); }
    HANDLE handle() const { return handle_; }
    void getHandleInfo();
    int64 getLengthFromHandle();
    int32 flushFileBuffers();
    int32 reopen();
    int32 reopenAtPosition();
    // A new file in the user's temporary folder named after TempFilePrefix, name, the process and
    // this object; never an existing file.
    int32 createTempFile(const char* name, bool deleteOnClose);

    void getLastAccessTime(DDateTime& out);
    int32 setLastAccessTime(const DDateTime& time);
    int32 setLastWriteTime(const DDateTime& time);
    int32 setCreationAndWriteTime(const DDateTime& creation, const DDateTime& lastWrite);
    const DDateTime& creationTime() const { return creationTime_; }
    const DDateTime& lastWriteTime() const { return lastWriteTime_; }
    const DFileTimes& fileTimes() const { return fileTimes_; }

    int32 reportError(const char* operation, int64 value, bool mayThrow);
    void logRetry(uint32 errorCode, const char* operation, int64 value, bool succeeded);
    void formatError(DString& out, const char* operation, int64 value, uint32 errorCode);
    void throwIfError(const char* operation);
    void saveLastError();

    // Settings kept across reset.
    void setThrowOnError(bool on) { throwOnError_ = on; }
    void setRetryOnError(bool on) { retryOnError_ = on; }
    // Failures are not written to the debug log (the log's own file).
    void setQuiet(bool on) { quiet_ = on; }
    bool isQuiet() const { return quiet_; }
    void setDeleteOnClose(bool on) { deleteOnClose_ = on; }
    // Refuses to open a file that is a reparse point (a symbolic link or junction) or has more
    // than one hard link: for fixed names in folders other users or processes can write.
    void setRefuseLinks(bool on) { refuseLinks_ = on; }
    int32 mode() const { return mode_; }

    // The delay between retries; replaceable in tests.
    void setRetryDelayForTesting(DWORD milliseconds) { retryDelayMs_ = milliseconds; }

protected:
    virtual int64 os_read(void* data, int64 size);
    virtual int64 os_write(const void* data, int64 size);

private:
    void decodeMode(int32 mode);
    DWORD disposition() const;
    // Opens fileName with the decoded mode and the given disposition.
    bool openHandle(DWORD disposition);
    bool isLinked() const;

    bool throwOnError_ = false;
    bool retryOnError_ = false;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool ownsHandle_ = false;
    bool deleteOnClose_ = false;
    bool quiet_ = false;
    bool refuseLinks_ = false;
    int32 mode_ = 0;
    DWORD access_ = 0;
    DWORD shareMode_ = 0;
    bool canRead_ = false;
    bool canWrite_ = false;
    bool create_ = false;
    bool truncate_ = false;
    bool shareRead_ = false;
    bool shareWrite_ = false;
    bool keepAccessTime_ = false;
    uint32 lastError_ = 0;
    int64 position_ = 0;
    DDateTime creationTime_;
    DDateTime lastWriteTime_;
    DFileTimes fileTimes_;
    int64 length_ = 0;
    DString fileName_;
    DWORD retryDelayMs_ = 100;
};

// A DFile whose file is deleted by its UTF-16 name when the object goes away.
class DScratchFile : public DFile {
public:
    ~DScratchFile() override;
    void setWideName(const wchar_t* name) { wideName_.assign(name); }
    BOOL closeAndDelete();

private:
    DWString wideName_;
};

// "\\?\" (or "\\?\UNC\") in front of a path that needs it: long paths, and names ending in a dot
// or blank, which the system would otherwise strip. Doubled backslashes are collapsed first.
void AddLongPathPrefix(DWString& path, bool always);

// Thin wrappers of the system's file calls: UTF-8 path, long-path rule, one call.
HANDLE OpenFileHandle(const char* path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                      DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL MakeDirectory(const char* path);
BOOL RemoveFile(const char* path);
BOOL RemoveFolder(const char* path);
DWORD GetPathAttributes(const char* path);
BOOL SetPathAttributes(const char* path, DWORD attributes);
