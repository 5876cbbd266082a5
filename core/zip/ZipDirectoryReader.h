#pragma once
// CZipDirectoryReader: opens a zip archive from an input stream, finds its end of central
// directory record from the end (Zip64 included), reads the central directory into a table of
// entries and answers questions about them: names, sizes, CRCs, times, local header positions,
// lookups by name, file name or wildcard pattern, and what an entry's local header says. It does
// not extract data.
//
// Everything read from the archive is range-checked against the archive's size: counts, sizes
// and offsets that do not fit are errors, never reads outside the file. Data before the archive
// (a program in front of it) is allowed; the entries' offsets are then shifted to where the
// archive really begins.

#include "DDateTime.h"
#include "DPagedArray.h"
#include "DPtrArray.h"
#include "DString.h"
#include "InputStream.h"
#include "ZipHeaders.h"

struct ZipDirectoryEntry {
    DString name; // decoded, with '/' separators
    DDateTime modified;
    uint64 uncompressedSize = 0;
    uint64 compressedSize = 0;
    uint32 crc32 = 0;
    uint32 method = 0;
    uint16 flags = 0;
    bool encrypted = false;
    // The position of the entry's local file header in the stream.
    uint64 localHeaderOffset = 0;
    int index = -1;
};

// An object a derived archive reader may attach (a decompressor); closed and, when owned, deleted
// with the reader.
class CArchiveAttachment {
public:
    virtual ~CArchiveAttachment();
    virtual void close(void* a, void* b, void* c) = 0;
};

class CArchiveBase {
public:
    CArchiveBase();
    virtual ~CArchiveBase();
    CArchiveBase(const CArchiveBase&) = delete;
    CArchiveBase& operator=(const CArchiveBase&) = delete;

    // Attaches source (not owned; it must outlive the reader) and seeks to 0; 0.
    virtual int open(krvInputStreamReader* source);
    // Closes and forgets the attached object; the stream stays attached.
    virtual void close(void* a, void* b, void* c);
    virtual int getEntryCount() = 0;
    virtual const char* getEntryName(int index) = 0;
    virtual uint64 getEntryInfo(int index) = 0;
    virtual int readDirectory() = 0;

    void attachObject(CArchiveAttachment* object, bool owns);

protected:
    void releaseAttachedObject(void* a, void* b, void* c);

    bool isOpen_ = false;
    CInputStreamBuffer stream_;
    CArchiveAttachment* attachedObject_ = nullptr;
    bool ownsAttachedObject_ = false;
};

class CZipDirectoryReader : public CArchiveBase {
public:
    CZipDirectoryReader();
    ~CZipDirectoryReader() override;

    // Locates the directory: 0, or -1 with error 5 "Missing directory information".
    int open(krvInputStreamReader* source) override;
    int getEntryCount() override { return entries_.count(); }
    // The empty name for an index outside the table.
    const char* getEntryName(int index) override { return entries_.get(index).name.str(); }
    // The uncompressed size; 0 for an index outside the table.
    uint64 getEntryInfo(int index) override { return entries_.get(index).uncompressedSize; }
    // Reads the central directory into the table (replacing what it held): 0, or -1 with error 4;
    // the entries read before a bad one stay.
    int readDirectory() override;
    virtual void decodeName(DString& out, const char* name, bool utf8);

    // Index of the entry of that name ('\' and '/' alike, leading '/' and ASCII case ignored);
    // -1 when none.
    int findEntry(const char* name);
    // Index of an entry whose file name equals the file name of path, ignoring ASCII case.
    int findEntryByFileName(const char* path);
    int countMatching(const char* pattern);
    int findMatching(const char* pattern, DPtrArray<int32>& out);
    bool hasMatching(const char* pattern);
    // The local header of entry index: 0, or -1 with error 3.
    int readEntryHeader(int index, ZipDirectoryEntry& out);
    int readLocalHeader(uint64 offset, ZipDirectoryEntry& out);
    int readLocalHeaderOf(ZipLocalHeader& header, int index);
    const ZipDirectoryEntry& entry(int index) { return entries_.get(index); }

    int errorCode() const { return errorCode_; }
    const char* errorText() const { return errorText_.str(); }
    // The end record's comment, NUL bytes included.
    const DString& archiveComment() const { return archiveComment_; }
    int64 entryCount() const { return entryCount_; }
    int64 directoryOffset() const { return directoryOffset_; }
    // Bytes in front of the archive (a program before it), 0 for a plain archive.
    int64 leadingBytes() const { return leadingBytes_; }
    // Entries per page of the entry table.
    int entryPageSize() const { return entries_.pageSize(); }

private:
    enum class Candidate { Found, Dropped };

    void clearError();
    int reportError(int code, const char* message, const char* detail, uint64 number);
    // Searches backwards from the end for an end record whose directory holds up: 0, or -1.
    int findEndRecord();
    Candidate tryEndRecord(int64 position);
    // The Zip64 locator just before the end record at endRecordPosition, its Zip64 end record and
    // the directory that names: 0 with the directory taken, or -1.
    int findZip64EndRecord(int64 endRecordPosition);
    // Reads the comment of the end record taken at position into archiveComment.
    Candidate takeComment(int64 position, ZipEndRecord& end);
    // The directory of count entries at offset, ending by limit: plausible and starting with a
    // central header.
    bool acceptDirectory(int64 offset, int64 size, int64 count, int64 limit);
    void ensureDirectory();
    void nameOf(const ZipLocalHeader& header, DString& out);
    static bool sameName(const char* a, const char* b);

    DString errorText_;
    DString secondMessage_;
    int errorCode_ = 0;
    DString archiveComment_;
    int64 entryCount_ = 0;
    int lastFoundIndex_ = -1;
    DString work_;
    DPagedArray<ZipDirectoryEntry> entries_;
    int64 directoryOffset_ = 0;
    int64 directorySize_ = 0;
    int64 leadingBytes_ = 0;
};
