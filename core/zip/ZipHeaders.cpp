/*
 * Decodes and encodes the zip format's local header, central directory header and end record as
 * little-endian byte fields, and turns paths and times into the entry names and DOS date and time
 * those records carry. ZipCentralHeader reuses ZipLocalHeader's fixed-part reader, shared-field
 * decoder and name-and-extra reader, and adds the fields only it has. Local and central reads
 * clear the object first, so a failed read leaves no values from an earlier record beside its
 * errorText. The writers emit fields in the order the readers take them, and they always set the
 * UTF-8 name flag.
 */
#include "ZipHeaders.h"

#include "PathFunctions.h"
#include "StreamLog.h"

#include <cstring>
#include <vector>

namespace {

const uint32 kLocalSignatureVariant = 0x04035A4B;   // "KZ" 3 4
const uint32 kCentralSignatureVariant = 0x02015A4B; // "KZ" 1 2
const uint32 kZip64Marker = 0xFFFFFFFF;
const int kLocalFixedSize = 30;
const int kCentralFixedSize = 46;
const int kEndFixedSize = 22;

uint16 Get16(const unsigned char* p)
{
    // Little-endian: the bytes 50 4B 03 04 give 0x04034B50, which is kZipLocalSignature.
    return static_cast<uint16>(p[0] | (p[1] << 8));
}
uint32 Get32(const unsigned char* p)
{
    return static_cast<uint32>(p[0]) | (static_cast<uint32>(p[1]) << 8) | (static_cast<uint32>(p[2]) << 16) |
           (static_cast<uint32>(p[3]) << 24);
}
uint64 Get64(const unsigned char* p)
{
    // The low 32 bits come from the first four bytes and the high 32 bits from the next four.
    return static_cast<uint64>(Get32(p)) | (static_cast<uint64>(Get32(p + 4)) << 32);
}

void Put(CWriter& out, uint64 value, int bytes)
{
    // Writes the low bytes of value first, as many as bytes asks for, and drops higher bytes;
    // Put(out, 0x12345, 2) writes 45 23.
    for (int i = 0; i < bytes; ++i)
        out.writeByte(static_cast<int>((value >> (8 * i)) & 0xFF));
}

// Exactly n bytes into out (as text of that length); false when the data ends first.
bool ReadExactly(CReader& in, DString& out, int64 n)
{
    // Cleared even for an n of 0, so the caller never sees text of an earlier field; a negative n
    // is treated as nothing to read.
    out.clear();
    if (n <= 0)
        return true;
    return in.readString(out, n) == n;
}

} // namespace

// ---- ZipLocalHeader ----

ZipLocalHeader::ZipLocalHeader() = default;

void ZipLocalHeader::clear()
{
    signature = 0;
    versionNeeded = flags = method = modTime = modDate = 0;
    crc32 = compressedSize32 = uncompressedSize32 = 0;
    compressedSize = uncompressedSize = 0;
    nameLength = extraLength = 0;
    name.clear();
    comment.clear();
    unicodePath.clear();
    unicodeComment.clear();
    localHeaderOffset32 = 0;
    localHeaderOffset = 0;
    errorText.clear();
}

int ZipLocalHeader::readFixedPart(CReader& in, unsigned char* bytes, int size, uint32 variantSignature)
{
    // The caller stores the expected signature in signature before this call; it is saved here
    // because clear() zeroes it.
    const uint32 standard = signature;
    clear();
    // A short read leaves signature at 0, which matches neither value, so it is reported as an
    // invalid signature and nothing more is read.
    signature = in.read(bytes, 4) == 4 ? Get32(bytes) : 0;
    if (signature != standard && signature != variantSignature) {
        errorText = "Invalid signature";
        return -1;
    }
    // The signature's 4 bytes are already in bytes, so only the rest of the fixed part is read
    // after them.
    if (in.read(bytes + 4, size - 4) != size - 4) {
        errorText = "Truncated record";
        return -1;
    }
    return 0;
}

void ZipLocalHeader::takeSharedFields(const unsigned char* p)
{
    // p points just past the signature in a local header, and just past versionMadeBy in a central
    // one; the 26 bytes from there have the same layout in both.
    versionNeeded = Get16(p);
    flags = Get16(p + 2);
    method = Get16(p + 4);
    modTime = Get16(p + 6);
    modDate = Get16(p + 8);
    crc32 = Get32(p + 10);
    compressedSize32 = Get32(p + 14);
    uncompressedSize32 = Get32(p + 18);
    // The 64-bit sizes start as the 32-bit ones, and readExtraFields replaces them only when a
    // Zip64 field carries them.
    compressedSize = compressedSize32;
    uncompressedSize = uncompressedSize32;
    nameLength = Get16(p + 22);
    extraLength = Get16(p + 24);
}

int ZipLocalHeader::readNameAndExtra(CReader& in, bool central)
{
    // Longer names are refused before any name byte is read, so a length of 5000 fails here
    // instead of taking 5000 bytes as a name.
    if (nameLength > kZipMaxNameLength) {
        errorText = "Invalid filename length ";
        errorText.append(static_cast<unsigned int>(nameLength));
        return -1;
    }
    if (!ReadExactly(in, name, nameLength)) {
        errorText = "Truncated record";
        return -1;
    }
    // The extra fields follow the name directly, and readExtraFields needs the 32-bit sizes (and
    // the offset) already set to know which Zip64 values to expect.
    return extraLength != 0 ? readExtraFields(in, extraLength, central) : 0;
}

int ZipLocalHeader::read(CReader& in)
{
    unsigned char b[kLocalFixedSize];
    // This is the standard signature readFixedPart compares against; after the read, signature
    // holds whichever of the two the data has.
    signature = kZipLocalSignature;
    if (readFixedPart(in, b, kLocalFixedSize, kLocalSignatureVariant) != 0)
        return -1;
    takeSharedFields(b + 4);
    return readNameAndExtra(in, false);
}

int ZipLocalHeader::readExtraFields(CReader& in, int length, bool central)
{
    std::vector<unsigned char> field;
    int64 remaining = length;
    while (remaining > 0) {
        if (remaining < 4) {
            // Too short for a field header: padding, skipped.
            DString rest;
            if (!ReadExactly(in, rest, remaining)) {
                errorText = "Truncated record";
                return -1;
            }
            break;
        }
        unsigned char head[4];
        if (in.read(head, 4) != 4) {
            errorText = "Truncated record";
            return -1;
        }
        remaining -= 4;
        const uint16 id = Get16(head);
        // A field that announces more bytes than remain is cut to what remains: with 10 left and a
        // size of 20, 10 bytes are read, remaining becomes 0 and the loop ends.
        const int64 size = MinOf(static_cast<int64>(Get16(head + 2)), remaining);
        // One spare byte keeps data() pointing at storage even for a field of size 0.
        field.assign(static_cast<size_t>(size) + 1, 0);
        if (size > 0 && in.read(field.data(), size) != size) {
            errorText = "Truncated record";
            return -1;
        }
        remaining -= size;
        const unsigned char* p = field.data();
        int64 left = size;
        // The Zip64 values come in a fixed order: uncompressed size, then compressed size, then
        // local header offset. Only those whose 32-bit field is 0xFFFFFFFF are present, so if only
        // the compressed size is marked, its value is the first 8 bytes.
        if (id == 0x0001) {
            StreamLog("Zip64 local file header", "");
            // Each value the header marks with 0xFFFFFFFF must be there; a missing one is an error.
            struct Slot {
                bool wanted;
                uint64* value;
                const char* label;
            };
            // The offset is looked for only in central headers, whose readFixedFields has set
            // localHeaderOffset32 before this runs.
            const Slot slots[] = {
                {uncompressedSize32 == kZip64Marker, &uncompressedSize, "Uncompressed Size: "},
                {compressedSize32 == kZip64Marker, &compressedSize, "Compressed Size: "},
                {central && localHeaderOffset32 == kZip64Marker, &localHeaderOffset, "RelativeOffsetOfLocalHeader: "},
            };
            for (const Slot& slot : slots) {
                if (!slot.wanted)
                    continue;
                // Too few bytes for a marked value fails the whole read, instead of leaving
                // 0xFFFFFFFF as the size.
                if (left < 8) {
                    errorText = "Invalid Zip64 extra field";
                    return -1;
                }
                *slot.value = Get64(p);
                StreamLogValue(slot.label, static_cast<int64>(*slot.value));
                p += 8;
                left -= 8;
            }
        } else if ((id == 0x7075 || id == 0x6375) && size >= 5) {
            DString& text = id == 0x7075 ? unicodePath : unicodeComment;
            text.clear();
            text.append(reinterpret_cast<const char*>(p + 5), size - 5);
        }
    }
    return 0;
}

void ZipLocalHeader::putSharedFields(CWriter& out) const
{
    // Same order and widths as takeSharedFields reads, so a written header reads back field for
    // field, apart from the UTF-8 flag.
    Put(out, versionNeeded, 2);
    Put(out, flags | kZipFlagUtf8, 2);
    Put(out, method, 2);
    Put(out, modTime, 2);
    Put(out, modDate, 2);
    Put(out, crc32, 4);
    Put(out, compressedSize32, 4);
    Put(out, uncompressedSize32, 4);
    Put(out, nameLength, 2);
    Put(out, extraLength, 2);
}

bool ZipLocalHeader::write(CWriter& out)
{
    DString entryName;
    // Checked before any byte is written, so a refused name leaves out untouched.
    if (!MakeStorableZipEntryName(entryName, name.str()))
        return false;
    signature = kZipLocalSignature;
    // nameLength comes from the stored entry name, not from name, because MakeZipEntryName can
    // shorten the path; at most 4096, it fits 16 bits.
    nameLength = static_cast<uint16>(entryName.length());
    Put(out, signature, 4);
    putSharedFields(out);
    out.write(entryName.str(), nameLength);
    return true;
}

// ---- ZipCentralHeader ----

ZipCentralHeader::ZipCentralHeader()
{
    // write emits signature as it stands, so a default-built central header needs the central
    // value rather than the base's local one.
    signature = kZipCentralSignature;
}

void ZipCentralHeader::clear()
{
    // The base clear zeroes the signature too; readFixedFields sets it again before the check.
    ZipLocalHeader::clear();
    versionMadeBy = commentLength = diskNumberStart = internalAttributes = 0;
    externalAttributes = 0;
}

int ZipCentralHeader::read(CReader& in)
{
    if (readFixedFields(in) != 0)
        return -1;
    if (readNameAndExtra(in, true) != 0)
        return -1;
    // The comment bytes are read even when they are dropped below, so the reader ends at the next
    // record.
    if (!ReadExactly(in, comment, commentLength)) {
        errorText = "Truncated record";
        return -1;
    }
    // A comment of 4096 bytes or more is skipped.
    if (commentLength >= kZipMaxNameLength)
        comment.clear();
    return 0;
}

int ZipCentralHeader::readFixedFields(CReader& in)
{
    clear();
    // Checked first, so an exhausted directory reports "Empty input data" rather than an invalid
    // signature.
    if (in.isAtEnd()) {
        errorText = "Empty input data";
        return -1;
    }
    unsigned char b[kCentralFixedSize];
    signature = kZipCentralSignature;
    if (readFixedPart(in, b, kCentralFixedSize, kCentralSignatureVariant) != 0)
        return -1;
    versionMadeBy = Get16(b + 4);
    // The shared fields start at byte 6, after the 2-byte versionMadeBy, and take 26 bytes, so the
    // central-only fields begin at byte 32.
    takeSharedFields(b + 6);
    commentLength = Get16(b + 32);
    diskNumberStart = Get16(b + 34);
    internalAttributes = Get16(b + 36);
    externalAttributes = Get32(b + 38);
    localHeaderOffset32 = Get32(b + 42);
    // Kept as the 64-bit value until a Zip64 field in readNameAndExtra replaces it.
    localHeaderOffset = localHeaderOffset32;
    return 0;
}

bool ZipCentralHeader::write(CWriter& out)
{
    DString entryName;
    // Both checks run before anything is written, so a false return leaves out untouched.
    if (!MakeStorableZipEntryName(entryName, name.str()) || comment.length() > 0xFFFF)
        return false;
    nameLength = static_cast<uint16>(entryName.length());
    commentLength = static_cast<uint16>(comment.length());
    Put(out, signature, 4);
    Put(out, versionMadeBy, 2);
    putSharedFields(out);
    Put(out, commentLength, 2);
    Put(out, diskNumberStart, 2);
    Put(out, internalAttributes, 2);
    Put(out, externalAttributes, 4);
    Put(out, localHeaderOffset32, 4);
    out.write(entryName.str(), nameLength);
    out.write(comment.str(), commentLength);
    return true;
}

// ---- ZipEndRecord ----

int ZipEndRecord::read(CReader& in)
{
    // The signature is stored as read and is not compared with kZipEndSignature.
    if (readFixedPart(in) != 0)
        return -1;
    readComment(in);
    return 0;
}

void ZipEndRecord::readComment(CReader& in)
{
    comment.clear();
    // A short read keeps the bytes that were there, and read still returns 0.
    if (commentLength != 0)
        in.readString(comment, commentLength);
}

int ZipEndRecord::readFixedPart(CReader& in)
{
    unsigned char b[kEndFixedSize];
    comment.clear();
    if (in.read(b, kEndFixedSize) != kEndFixedSize)
        return -1;
    signature = Get32(b);
    diskNumber = Get16(b + 4);
    directoryDisk = Get16(b + 6);
    entriesOnDisk = Get16(b + 8);
    totalEntries = Get16(b + 10);
    directorySize = Get32(b + 12);
    directoryOffset = Get32(b + 16);
    commentLength = Get16(b + 20);
    return 0;
}

void ZipEndRecord::write(CWriter& out)
{
    Put(out, signature, 4);
    Put(out, diskNumber, 2);
    Put(out, directoryDisk, 2);
    Put(out, entriesOnDisk, 2);
    Put(out, totalEntries, 2);
    Put(out, directorySize, 4);
    Put(out, directoryOffset, 4);
    Put(out, commentLength, 2);
    // At most commentLength bytes are written, and fewer when comment is shorter.
    if (commentLength != 0)
        out.write(comment.str(), MinOf(static_cast<int64>(commentLength), comment.length()));
}

// ---- Names and times ----

void MakeZipEntryName(DString& name, const char* path)
{
    // A null path gives an empty name.
    name = path ? path : "";
    if (!IsRelativePath(name.str())) {
        DString root;
        name.getRoot(root);
        // A root of 3 characters ending in a separator cuts only 2 of them. The separator left
        // behind is stripped by the loop below, like any separators that lead a relative path.
        int64 cut = root.length();
        if (cut > 1 && IsPathSeparator(root.lastChar()))
            --cut;
        name.remove(0, cut);
    }
    int64 leading = 0;
    while (leading < name.length() && IsPathSeparator(name[leading]))
        ++leading;
    name.remove(0, leading);
    // Backslashes become '/', the format's separator, so 'logs\a.log' is stored as 'logs/a.log'.
    name.translateChars("\\", "/");
}

bool MakeStorableZipEntryName(DString& name, const char* path)
{
    MakeZipEntryName(name, path);
    // 4096 bytes is the most readNameAndExtra accepts, so any name allowed here can be read back.
    return name.length() <= kZipMaxNameLength;
}

void SetFromDosDateTime(DDateTime& value, uint16 date, uint16 time)
{
    // Example: date 22879 gives 22879 / 512 = 44, so 2024; 22879 / 32 = 714, and 714 & 15 = 10 for
    // October; 22879 & 31 = 31 for the day.
    value.year = static_cast<int16>(date / 512 + 1980);
    value.month = static_cast<uint8>((date / 32) & 15);
    value.day = static_cast<uint8>(date & 31);
    value.hour = static_cast<uint8>(time / 2048);
    value.minute = static_cast<uint8>((time / 32) & 63);
    // Only even seconds exist, because the 5-bit field counts two-second steps.
    value.second = static_cast<uint8>((time & 31) * 2);
}

void GetDosDateTime(const DDateTime& value, uint16& date, uint16& time)
{
    if (value.year < 1980) {
        // (1 << 5) | 1 is month 1, day 1 of year offset 0, that is 1980-01-01.
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    if (value.year > 2107) {
        // Year offset 127 is the most that 7 bits hold, so 2107-12-31 23:59:58 is the latest time
        // that can be stored.
        date = static_cast<uint16>((127 << 9) | (12 << 5) | 31);
        time = static_cast<uint16>((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = static_cast<uint16>(((value.year - 1980) << 9) | ((value.month & 15) << 5) | (value.day & 31));
    // Odd seconds round down: 21:05:07 stores 7 / 2 = 3 and reads back as 21:05:06.
    time = static_cast<uint16>(((value.hour & 31) << 11) | ((value.minute & 63) << 5) | ((value.second / 2) & 31));
}
