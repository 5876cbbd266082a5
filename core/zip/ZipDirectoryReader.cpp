/*
 * Locates a zip archive's central directory and serves its entries. open searches backwards from
 * the stream's end for an end-record signature and takes the first candidate whose directory
 * passes the plausibility checks in acceptDirectory. A Zip64 record is consulted when the end
 * record's fields are saturated. The directory itself is read lazily: every lookup calls
 * ensureDirectory, so open must succeed first. Names are decoded from UTF-8 or code page 437 into
 * '/'-separated text. lastFoundIndex_ caches the last lookup hit for repeated queries. Failures
 * set errorCode_ and errorText_, log them and return -1.
 */
#include "ZipDirectoryReader.h"

#include "DWString.h"
#include "StreamLog.h"
#include "TextCompare.h"
#include "Wildcard.h"

#include <cstring>

namespace {

// Only the last 1 MiB is searched: in a 3 MiB stream, the search stops at offset 2 MiB.
const int64 kSearchRange = 0x100000;
const int kSearchWindow = 512;
// Sizes of the fixed parts of the records; the end record's comment follows its 22 bytes.
const int64 kEndRecordSize = 22;
const int64 kZip64LocatorSize = 20;
const int64 kZip64EndRecordSize = 56;
const int64 kCentralHeaderSize = 46;
const int64 kLocalHeaderSize = 30;
// Page size of entries_, so the table grows 64 entries at a time.
const int kEntriesPerPage = 64;

// Little-endian, as zip stores it: the bytes 'P' 'K' 5 6 give 0x06054B50.
uint32 Get32(const unsigned char* p)
{
    return static_cast<uint32>(p[0]) | (static_cast<uint32>(p[1]) << 8) | (static_cast<uint32>(p[2]) << 16) |
           (static_cast<uint32>(p[3]) << 24);
}
// Low word first, then high word, matching the little-endian layout.
uint64 Get64(const unsigned char* p)
{
    return static_cast<uint64>(Get32(p)) | (static_cast<uint64>(Get32(p + 4)) << 32);
}

// IBM code page 437: the bytes 0x80 to 0xFF.
const uint16 kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The printable symbols of code page 437 for the bytes 0x00 to 0x1F (0, LF, FF and CR stay).
const uint16 kCodePage437Low[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x000A,
    0x2642, 0x000C, 0x000D, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Stops before the last character, so "/" stays "/" rather than becoming empty; "//a" becomes "a".
const char* SkipLeadingSlashes(const char* name)
{
    while (name[0] == '/' && name[1] != 0)
        ++name;
    return name;
}

} // namespace

// ---- CArchiveBase ----

CArchiveAttachment::~CArchiveAttachment() = default;

CArchiveBase::CArchiveBase() : stream_(2048) {}

CArchiveBase::~CArchiveBase()
{
    // Cleared before the attachment is released, so the reader counts as closed from here on.
    isOpen_ = false;
    releaseAttachedObject(nullptr, nullptr, nullptr);
}

// Always returns 0, even for a null source; no archive structure is checked here.
int CArchiveBase::open(krvInputStreamReader* source)
{
    stream_.attachStream(source ? source->getStream() : nullptr, false);
    stream_.seek(0);
    return 0;
}

void CArchiveBase::close(void* a, void* b, void* c)
{
    isOpen_ = false;
    releaseAttachedObject(a, b, c);
}

void CArchiveBase::attachObject(CArchiveAttachment* object, bool owns)
{
    // Releases the previous attachment first, so an owned one is closed and deleted rather than
    // leaked.
    releaseAttachedObject(nullptr, nullptr, nullptr);
    attachedObject_ = object;
    ownsAttachedObject_ = owns;
}

void CArchiveBase::releaseAttachedObject(void* a, void* b, void* c)
{
    if (!attachedObject_)
        return;
    // The attachment is closed whether owned or not; only owned ones are deleted.
    attachedObject_->close(a, b, c);
    if (ownsAttachedObject_)
        delete attachedObject_;
    // Clearing both fields makes a second release a no-op.
    attachedObject_ = nullptr;
    ownsAttachedObject_ = false;
}

// ---- CZipDirectoryReader: opening ----

CZipDirectoryReader::CZipDirectoryReader() : entries_(64, kEntriesPerPage) {}

CZipDirectoryReader::~CZipDirectoryReader() = default;

void CZipDirectoryReader::clearError()
{
    errorText_.clear();
    secondMessage_.clear();
    errorCode_ = 0;
}

// Builds "message detail number\r\n"; a blank detail or a zero number is left out. Always returns
// -1, so callers can return its result directly.
int CZipDirectoryReader::reportError(int code, const char* message, const char* detail, uint64 number)
{
    errorCode_ = code;
    errorText_ = message;
    if (!IsBlank(detail)) {
        errorText_.append(' ');
        errorText_.append(detail);
    }
    if (number != 0) {
        errorText_.append(' ');
        errorText_.append(static_cast<unsigned long long>(number));
    }
    errorText_.append("\r\n");
    StreamLog("ZIP Reader Error: ", errorText_.str());
    return -1;
}

int CZipDirectoryReader::open(krvInputStreamReader* source)
{
    // Every piece of state from an earlier archive is reset before the search, so one reader can
    // be reopened on another stream.
    clearError();
    CArchiveBase::open(source);
    entries_.freeAll();
    lastFoundIndex_ = -1;
    entryCount_ = 0;
    directoryOffset_ = directorySize_ = leadingBytes_ = 0;
    archiveComment_.clear();
    if (findEndRecord() != 0)
        return reportError(5, "Missing directory information", nullptr, 0);
    // Only the directory's position and size are known here; the entries are read on first use.
    isOpen_ = true;
    return 0;
}

int CZipDirectoryReader::findEndRecord()
{
    const int64 size = stream_.getStreamSize();
    // lowest never goes below 0, so short streams are searched whole.
    const int64 lowest = size > kSearchRange ? size - kSearchRange : 0;
    unsigned char window[kSearchWindow + 3];
    // Windows from the end backwards; each overlaps the next by 3 bytes so that a signature
    // across their boundary is seen.
    for (int64 windowEnd = size - 3; windowEnd > lowest;) {
        // Example with size 1000: the first window spans 485 to 999 (length 515), and p runs from
        // 996 down to 485. The next window runs from 0 to 487 and re-reads bytes 485 to 487. The
        // loop ends once windowEnd reaches lowest, and a stream shorter than 4 bytes is not
        // searched at all.
        const int64 windowStart = windowEnd - kSearchWindow > lowest ? windowEnd - kSearchWindow : lowest;
        const int64 length = windowEnd - windowStart + 3;
        if (!stream_.seek(windowStart) || stream_.read(window, length) != length)
            return -1;
        for (int64 p = windowEnd - 1; p >= windowStart; --p) {
            const unsigned char* b = window + (p - windowStart);
            // A signature that fails validation, such as one lying inside file data or a comment,
            // is skipped and the search goes on toward the start.
            if (b[0] == 'P' && b[1] == 'K' && b[2] == 5 && b[3] == 6 && tryEndRecord(p) == Candidate::Found)
                return 0;
        }
        windowEnd = windowStart;
    }
    // The note is logged only when the search range was cut short.
    if (size > kSearchRange)
        StreamLog("Could not find central directory", "");
    return -1;
}

CZipDirectoryReader::Candidate CZipDirectoryReader::tryEndRecord(int64 position)
{
    // The comment (up to 64 KiB) is read only for the candidate taken.
    ZipEndRecord end;
    if (!stream_.seek(position) || end.readFixedPart(stream_) != 0)
        return Candidate::Dropped;
    // Saturated 16- or 32-bit fields mark a Zip64 archive. When no usable Zip64 record is found,
    // the 32-bit values are still tried below.
    if (end.totalEntries == 0xFFFF || end.directoryOffset == 0xFFFFFFFF || end.directorySize == 0xFFFFFFFF) {
        if (findZip64EndRecord(position) == 0)
            return takeComment(position, end);
    }
    const int64 offset = end.directoryOffset;
    const int64 directorySize = end.directorySize;
    // A directory cannot start after the end record that describes it.
    if (offset > position) {
        StreamLogValue("Invalid offset to central directory", offset);
        return Candidate::Dropped;
    }
    // The directory ends where the end record begins; bytes in between lie in front of the
    // archive (a program before it).
    const int64 leading = position - directorySize - offset;
    if (leading < 0)
        return Candidate::Dropped;
    // The shifted position is tried first. If that fails and leading is nonzero, the recorded
    // offset is tried as it stands, for archives whose offsets already count the bytes in front;
    // leadingBytes_ then keeps the 0 that open set.
    if (!acceptDirectory(offset + leading, directorySize, end.entriesOnDisk, position)) {
        if (leading == 0 || !acceptDirectory(offset, directorySize, end.entriesOnDisk, position))
            return Candidate::Dropped;
    } else {
        leadingBytes_ = leading;
    }
    return takeComment(position, end);
}

CZipDirectoryReader::Candidate CZipDirectoryReader::takeComment(int64 position, ZipEndRecord& end)
{
    archiveComment_.clear();
    // The candidate is taken even when the comment cannot be read.
    if (stream_.seek(position + kEndRecordSize))
        end.readComment(stream_);
    archiveComment_ = end.comment;
    return Candidate::Found;
}

int CZipDirectoryReader::findZip64EndRecord(int64 endRecordPosition)
{
    // The locator lies just before the end record.
    const int64 locatorPosition = endRecordPosition - kZip64LocatorSize;
    unsigned char locator[kZip64LocatorSize];
    if (locatorPosition < 0 || !stream_.seek(locatorPosition) || stream_.read(locator, kZip64LocatorSize) != kZip64LocatorSize)
        return -1;
    // The second locator field is the disk number of the Zip64 end record; only single-disk
    // archives pass.
    if (Get32(locator) != kZip64LocatorSignature || Get32(locator + 4) != 0)
        return -1;
    const uint64 recordOffset = Get64(locator + 8);
    // The 56-byte Zip64 end record must fit wholly before the locator.
    if (recordOffset > static_cast<uint64>(locatorPosition - kZip64EndRecordSize))
        return -1;
    unsigned char record[kZip64EndRecordSize];
    if (!stream_.seek(static_cast<int64>(recordOffset)) || stream_.read(record, kZip64EndRecordSize) != kZip64EndRecordSize ||
        Get32(record) != kZip64EndSignature)
        return -1;
    // Per the Zip64 end-record layout, these are the total entry count, the directory size and the
    // directory offset.
    const uint64 totalEntries = Get64(record + 32);
    const uint64 directorySize = Get64(record + 40);
    const uint64 directoryOffset = Get64(record + 48);
    // The directory must end by the Zip64 record. The test is written as a subtraction so that
    // large values cannot overflow.
    if (directoryOffset > recordOffset || directorySize > recordOffset - directoryOffset)
        return -1;
    // No leading-byte shift is applied on the Zip64 path; offsets are used as recorded.
    if (!acceptDirectory(static_cast<int64>(directoryOffset), static_cast<int64>(directorySize),
                         static_cast<int64>(totalEntries), static_cast<int64>(recordOffset)))
        return -1;
    return 0;
}

bool CZipDirectoryReader::acceptDirectory(int64 offset, int64 size, int64 count, int64 limit)
{
    // The range tests use subtraction so that offset plus size never overflows.
    if (offset < 0 || size < 0 || offset > limit || size > limit - offset)
        return false;
    // Every entry takes at least a fixed header: a count the directory cannot hold is a lie.
    if (count < 0 || count > size / kCentralHeaderSize || count > 0x7FFFFFFF)
        return false;
    // The first header's fixed part must be there, and the whole header inside the directory;
    // its name, extra fields and comment are read with the directory.
    if (count > 0) {
        // Only the first header is checked here; the rest are checked as readDirectory reaches
        // them.
        ZipCentralHeader header;
        if (!stream_.seek(offset) || header.readFixedFields(stream_) != 0 ||
            header.nameLength > kZipMaxNameLength || header.recordSize() > size)
            return false;
    }
    // The values are stored only on acceptance, so a rejected candidate changes nothing.
    entryCount_ = count;
    directoryOffset_ = offset;
    directorySize_ = size;
    return true;
}

// ---- The directory ----

void CZipDirectoryReader::decodeName(DString& out, const char* name, bool utf8)
{
    if (!name)
        name = "";
    bool plain = true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p && plain; ++p)
        plain = *p < 0x80 && *p != 27;
    if (utf8 || plain) {
        out = name;
        return;
    }
    DWString wide;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        // High bytes index kCodePage437High at byte - 0x80. Control bytes map through
        // kCodePage437Low, and every other byte is kept.
        const uint16 unit = *p >= 0x80 ? kCodePage437High[*p - 0x80] : *p < 0x20 ? kCodePage437Low[*p] : *p;
        wide.append(static_cast<wchar_t>(unit));
    }
    out.assignWide(wide.str(), wide.length());
}

void CZipDirectoryReader::nameOf(const ZipLocalHeader& header, DString& out)
{
    // A Unicode path extra field takes precedence over both the UTF-8 flag and code page 437.
    if (!header.unicodePath.isBlank())
        out = header.unicodePath;
    else
        decodeName(out, header.name.str(), (header.flags & kZipFlagUtf8) != 0);
    // Backslash separators become '/' so that all lookups compare one form.
    out.translateChars("\\", "/");
}

int CZipDirectoryReader::readDirectory()
{
    StreamLogScope scope("CZipDirectoryReader::readDirectory");
    entries_.freeAll();
    lastFoundIndex_ = -1;
    const int64 size = stream_.getStreamSize();
    const int64 directoryEnd = directoryOffset_ + directorySize_;
    // A failed seek is an error only when entries are expected; an empty directory reads as
    // success.
    if (!stream_.seek(directoryOffset_) && entryCount_ > 0)
        return reportError(4, "Invalid ZIP directory entry (Empty input data) at pos", nullptr, static_cast<uint64>(directoryOffset_));
    ZipCentralHeader header;
    ZipDirectoryEntry entry;
    for (int64 i = 0; i < entryCount_; ++i) {
        const int64 position = stream_.getPosition();
        DString message("Invalid ZIP directory entry (");
        // A header starting at or past the directory's end means entryCount_ promised more entries
        // than the directory holds.
        if (position >= directoryEnd) {
            message.append("Directory overruns its size) at pos");
            return reportError(4, message.str(), nullptr, static_cast<uint64>(position));
        }
        if (header.read(stream_) != 0) {
            message.append(header.errorText);
            message.append(") at pos");
            return reportError(4, message.str(), nullptr, static_cast<uint64>(position));
        }
        // Directory offsets are relative to the archive start, so the bytes in front are added. A
        // local header must then lie before the directory.
        const uint64 localOffset = header.localHeaderOffset + static_cast<uint64>(leadingBytes_);
        if (header.localHeaderOffset > static_cast<uint64>(size) || localOffset > static_cast<uint64>(directoryOffset_) ||
            header.compressedSize > static_cast<uint64>(size)) {
            message.append("Offset or size outside the archive) at pos");
            return reportError(4, message.str(), nullptr, static_cast<uint64>(position));
        }
        nameOf(header, entry.name);
        StreamLogValue(entry.name.str(), static_cast<int64>(header.uncompressedSize));
        entry.compressedSize = header.compressedSize;
        entry.method = header.method;
        entry.crc32 = header.crc32;
        entry.uncompressedSize = header.uncompressedSize;
        entry.localHeaderOffset = localOffset;
        entry.flags = header.flags;
        entry.encrypted = (header.flags & (kZipFlagEncrypted | kZipFlagStrongEncryption)) != 0;
        // The entry's ordinal position in the directory.
        entry.index = static_cast<int>(i);
        SetFromDosDateTime(entry.modified, header.modDate, header.modTime);
        entries_.append(entry);
    }
    return 0;
}

void CZipDirectoryReader::ensureDirectory()
{
    // The directory is read only while the table is empty. If a read fails on the first entry,
    // each later lookup tries again.
    if (getEntryCount() == 0 && entryCount_ > 0)
        readDirectory();
}

// ---- Lookups ----

bool CZipDirectoryReader::sameName(const char* a, const char* b)
{
    return CompareNoCase(SkipLeadingSlashes(a), SkipLeadingSlashes(b)) == 0;
}

int CZipDirectoryReader::findEntry(const char* name)
{
    clearError();
    ensureDirectory();
    // work_ is shared scratch space for the name being looked up.
    work_ = name ? name : "";
    work_.translateChars("\\", "/");
    const int count = getEntryCount();
    // The cached index is checked first, so repeated lookups of the same name skip the scan.
    if (lastFoundIndex_ >= 0 && lastFoundIndex_ < count && sameName(entries_.get(lastFoundIndex_).name.str(), work_.str()))
        return lastFoundIndex_;
    for (int i = 0; i < count; ++i) {
        if (sameName(entries_.get(i).name.str(), work_.str())) {
            lastFoundIndex_ = i;
            return i;
        }
    }
    return -1;
}

int CZipDirectoryReader::findEntryByFileName(const char* path)
{
    clearError();
    ensureDirectory();
    work_ = path ? path : "";
    work_.stripDirectory();
    const int count = getEntryCount();
    if (lastFoundIndex_ >= 0 && lastFoundIndex_ < count &&
        CompareNoCase(entries_.get(lastFoundIndex_).name.str(), work_.str()) == 0)
        return lastFoundIndex_;
    DString fileName;
    for (int i = 0; i < count; ++i) {
        fileName = entries_.get(i).name;
        fileName.stripDirectory();
        if (CompareNoCase(fileName.str(), work_.str()) == 0) {
            lastFoundIndex_ = i;
            return i;
        }
    }
    return -1;
}

int CZipDirectoryReader::findMatching(const char* pattern, DPtrArray<int32>& out)
{
    ensureDirectory();
    // out is emptied first; the return value is the number of matches, which is also out's count.
    out.clear();
    DString slashed(pattern ? pattern : "");
    slashed.translateChars("\\", "/");
    for (int i = 0; i < getEntryCount(); ++i) {
        if (WildcardMatchNoCase(entries_.get(i).name.str(), slashed.str()))
            out.append(i);
    }
    return static_cast<int>(out.count());
}

int CZipDirectoryReader::countMatching(const char* pattern)
{
    // The index list is built only to be counted, then discarded.
    DPtrArray<int32> matches;
    return findMatching(pattern, matches);
}

bool CZipDirectoryReader::hasMatching(const char* pattern)
{
    return countMatching(pattern) > 0;
}

// ---- Local headers ----

int CZipDirectoryReader::readLocalHeader(uint64 offset, ZipDirectoryEntry& out)
{
    ZipLocalHeader header;
    if (offset > static_cast<uint64>(stream_.getStreamSize()) || !stream_.seek(static_cast<int64>(offset)) ||
        header.read(stream_) != 0)
        return reportError(3, "Unable to read local file header at ", nullptr, offset);
    // Sizes and CRC kept in a data descriptor come from the directory.
    if (header.compressedSize == 0 || header.uncompressedSize == 0 || (header.flags & kZipFlagDataDescriptor) != 0) {
        ensureDirectory();
        for (int i = 0; i < getEntryCount(); ++i) {
            const ZipDirectoryEntry& known = entries_.get(i);
            if (known.localHeaderOffset == offset) {
                header.compressedSize = known.compressedSize;
                header.uncompressedSize = known.uncompressedSize;
                header.method = static_cast<uint16>(known.method);
                header.crc32 = known.crc32;
                break;
            }
        }
    }
    out.compressedSize = header.compressedSize;
    out.method = header.method;
    out.crc32 = header.crc32;
    out.uncompressedSize = header.uncompressedSize;
    out.flags = header.flags;
    SetFromDosDateTime(out.modified, header.modDate, header.modTime);
    nameOf(header, out.name);
    out.encrypted = (header.flags & (kZipFlagEncrypted | kZipFlagStrongEncryption)) != 0;
    // index is not set here; readEntryHeader fills it in after a successful read.
    out.localHeaderOffset = offset;
    return 0;
}

int CZipDirectoryReader::readEntryHeader(int index, ZipDirectoryEntry& out)
{
    ensureDirectory();
    // The index is checked before the table is used; a bad index yields error 3 with the ordinal
    // in the text.
    if (index < 0 || index >= getEntryCount()) {
        DString detail;
        detail.append(index);
        return reportError(3, "Unable to locate ordinal ", detail.str(), 0);
    }
    if (readLocalHeader(entries_.get(index).localHeaderOffset, out) != 0)
        return -1;
    out.index = index;
    return 0;
}

int CZipDirectoryReader::readLocalHeaderOf(ZipLocalHeader& header, int index)
{
    // ensureDirectory is not called here, so the directory must already have been read.
    const ZipDirectoryEntry& known = entries_.at(index);
    if (known.localHeaderOffset > static_cast<uint64>(stream_.getStreamSize()) ||
        !stream_.seek(static_cast<int64>(known.localHeaderOffset)) || header.read(stream_) != 0)
        return reportError(3, "Unable to read local file header at ", nullptr, known.localHeaderOffset);
    // Unlike readLocalHeader, each field is filled only when it is missing. The CRC is taken from
    // the directory only under the data-descriptor flag.
    if (header.uncompressedSize == 0)
        header.uncompressedSize = known.uncompressedSize;
    if (header.compressedSize == 0)
        header.compressedSize = known.compressedSize;
    if (header.method == 0)
        header.method = static_cast<uint16>(known.method);
    if ((header.flags & kZipFlagDataDescriptor) != 0)
        header.crc32 = known.crc32;
    return 0;
}
