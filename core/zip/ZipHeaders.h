#pragma once
// The records of the zip format: local file header, central directory header and the end of
// central directory record, with their readers (from a CReader) and writers (to a CWriter). The
// readers understand the Zip64 extended-information extra field and the Info-ZIP Unicode path
// and comment fields, and accept the family's "KZ" signatures beside "PK". The writers write the
// subset the archive writer uses: no Zip64, no data descriptor, no extra field, no encryption.
//
// A record that the data ends inside, or whose extra fields contradict it, fails to read: bytes
// past the end are never taken as zeros.

#include "DDateTime.h"
#include "DString.h"
#include "Reader.h"
#include "Types.h"
#include "Writer.h"

enum : uint32 {
    kZipLocalSignature = 0x04034B50,
    kZipCentralSignature = 0x02014B50,
    kZipEndSignature = 0x06054B50,
    kZip64LocatorSignature = 0x07064B50,
    kZip64EndSignature = 0x06064B50,
};

enum : uint16 {
    kZipFlagEncrypted = 0x0001,
    kZipFlagDataDescriptor = 0x0008,
    kZipFlagStrongEncryption = 0x0040,
    kZipFlagUtf8 = 0x0800,
};

const int kZipMaxNameLength = 4096;

struct ZipLocalHeader {
    ZipLocalHeader();

    uint32 signature = kZipLocalSignature;
    uint16 versionNeeded = 20;
    uint16 flags = 0;
    uint16 method = 0;
    uint16 modTime = 0;
    uint16 modDate = 0;
    uint32 crc32 = 0;
    uint32 compressedSize32 = 0;
    uint32 uncompressedSize32 = 0;
    // The 32-bit sizes, or the Zip64 values when the extra field carries them.
    uint64 compressedSize = 0;
    uint64 uncompressedSize = 0;
    uint16 nameLength = 0;
    uint16 extraLength = 0;
    DString name;
    DString comment; // central headers only
    DString unicodePath;
    DString unicodeComment;
    // Central headers only: the 32-bit value, or the Zip64 value when present.
    uint32 localHeaderOffset32 = 0;
    uint64 localHeaderOffset = 0;
    // Why the last read failed.
    DString errorText;

    // Empties the texts and zeroes the numbers (the signature included).
    void clear();
    // Reads a local file header at the reader's position: 0, or -1 with errorText.
    int read(CReader& in);
    // Reads length bytes of extra fields: 0, or -1 with errorText when the data ends inside them
    // or a Zip64 field lacks a value its header announces. A field whose size passes the end of
    // the extra data, or fewer than 4 bytes left, ends the fields (the rest is skipped).
    int readExtraFields(CReader& in, int length, bool central);
    // The 30-byte header (flags with the UTF-8 bit) and the entry name of name; false, nothing
    // written, when that name cannot be stored (MakeStorableZipEntryName).
    bool write(CWriter& out);

protected:
    // clear(), then size bytes of fixed fields whose signature is the one signature holds or
    // variantSignature: 0, or -1 with errorText.
    int readFixedPart(CReader& in, unsigned char* bytes, int size, uint32 variantSignature);
    // The fields local and central headers share, in their common order from versionNeeded.
    void takeSharedFields(const unsigned char* p);
    // The same fields written in that order, with the UTF-8 name flag set.
    void putSharedFields(CWriter& out) const;
    int readNameAndExtra(CReader& in, bool central);
};

struct ZipCentralHeader : ZipLocalHeader {
    ZipCentralHeader();

    uint16 versionMadeBy = 20;
    uint16 commentLength = 0;
    uint16 diskNumberStart = 0;
    uint16 internalAttributes = 0;
    uint32 externalAttributes = 0;

    void clear();
    // Reads a central directory header: 0, or -1 with errorText ("Empty input data", "Invalid
    // signature", "Invalid filename length n", "Truncated record", "Invalid Zip64 extra field").
    int read(CReader& in);
    // The 46 fixed bytes alone: 0, or -1 with errorText.
    int readFixedFields(CReader& in);
    // Bytes of the whole record: fixed part, name, extra fields and comment.
    int64 recordSize() const { return 46 + static_cast<int64>(nameLength) + extraLength + commentLength; }
    // The 46-byte header, the entry name of name and the comment; false, nothing written, when
    // the name cannot be stored or the comment is longer than 65,535 bytes.
    bool write(CWriter& out);
};

struct ZipEndRecord {
    uint32 signature = kZipEndSignature;
    uint16 diskNumber = 0;
    uint16 directoryDisk = 0;
    uint16 entriesOnDisk = 0;
    uint16 totalEntries = 0;
    uint32 directorySize = 0;
    uint32 directoryOffset = 0;
    uint16 commentLength = 0;
    DString comment;

    // Reads the record (its signature included) at the reader's position: 0, or -1 when the 22
    // bytes are not all there. A comment cut short by the end of the data keeps what is there.
    int read(CReader& in);
    // The 22 bytes alone (comment emptied), and then the comment of commentLength bytes.
    int readFixedPart(CReader& in);
    void readComment(CReader& in);
    // The 22-byte record and commentLength bytes of comment.
    void write(CWriter& out);
};

// The name a path is stored under: the root (drive, UNC server and share, leading separators) cut
// off and every backslash turned into the format's '/'.
void MakeZipEntryName(DString& name, const char* path);
// MakeZipEntryName, and whether the format and the directory reader hold that name: false when it
// is longer than kZipMaxNameLength bytes.
bool MakeStorableZipEntryName(DString& name, const char* path);
// year = date / 512 + 1980, month = date / 32 & 15, day = date & 31, hour = time / 2048,
// minute = time / 32 & 63, second = (time & 31) * 2.
void SetFromDosDateTime(DDateTime& value, uint16 date, uint16 time);
// The DOS date and time of value (years before 1980 give 1980-01-01 00:00:00, after 2107 the
// last day of 2107).
void GetDosDateTime(const DDateTime& value, uint16& date, uint16& time);
