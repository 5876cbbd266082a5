/*
 * Builds a Zip archive of deflated files, using zlib for raw deflate and the CRC. writeArchiveTo
 * compresses each listed file into memory first, then writes its local header and data, and keeps
 * a central header recording where that local header starts. After all files, it writes the
 * central directory and an end record. Files that cannot be named, opened or compressed, or that
 * would push sizes, offsets or the entry count past the 32-bit and 16-bit fields, are skipped.
 * When reportErrors and reportErrorsInComment are both set, each skip appends a note to the
 * archive comment.
 */
#include "ZipArchiveWriter.h"

#include "FileInputStream.h"
#include "MemoryStream.h"
#include "WriterToFile.h"
#include "ZipHeaders.h"
#include "ZipLocalTime.h"

#include <memory>
#include <vector>

#include <zlib.h>

namespace {

const int kPiece = 8192;
const uint32 kSharingViolation = 32;
// Without Zip64, every size and offset must fit in a 32-bit header field.
const int64 kLargest32 = 0xFFFFFFFFLL; // sizes and offsets without Zip64 stay below this
// The end record stores the entry count in 16 bits.
const size_t kMostEntries = 0xFFFF;
const int64 kLongestComment = 0xFFFF;

// "\r\n", heading, reason, " file=" and the path.
void AddNote(DString& comment, const char* heading, const char* reason, const char* path)
{
    comment.append("\r\n");
    comment.append(heading);
    comment.append(reason);
    comment.append(" file=");
    comment.append(path);
}

} // namespace

int DeflateToWriter(CReader& input, CWriter& output, uint32& adler, DeflateTotals* totals)
{
    // Negative window bits make deflateInit2 produce raw deflate with no zlib header, which is the
    // form Zip method 8 stores. The buffers get one spare byte beyond kPiece.
    adler = 0;
    std::vector<unsigned char> in(kPiece + 1), out(kPiece + 1);
    z_stream stream {};
    int result = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK)
        return result;
    uint32 crc = static_cast<uint32>(crc32(0, nullptr, 0));
    int64 bytesIn = 0;
    int flush = Z_NO_FLUSH;
    do {
        // Once flush is Z_FINISH, no more reads happen. The following passes only drain deflate
        // until it reports Z_STREAM_END.
        const int64 got = flush == Z_FINISH ? 0 : input.read(in.data(), kPiece);
        // A read error (negative) counts as end of input, and only positive counts enter the CRC
        // and the byte total.
        if (got <= 0)
            flush = Z_FINISH;
        crc = static_cast<uint32>(crc32(crc, in.data(), static_cast<uInt>(got > 0 ? got : 0)));
        bytesIn += got > 0 ? got : 0;
        stream.next_in = in.data();
        stream.avail_in = static_cast<uInt>(got > 0 ? got : 0);
        // deflate is called again while it fills the whole output piece, because a full piece may
        // mean more output is waiting.
        do {
            stream.next_out = out.data();
            stream.avail_out = kPiece;
            result = deflate(&stream, flush);
            if (result == Z_MEM_ERROR || result == Z_DATA_ERROR || result == Z_STREAM_ERROR || result == Z_NEED_DICT) {
                deflateEnd(&stream);
                // On failure the stream is freed and the result is reported as either Z_MEM_ERROR
                // or Z_DATA_ERROR. Success returns 0.
                return result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
            }
            output.write(out.data(), kPiece - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (result != Z_STREAM_END);
    deflateEnd(&stream);
    output.flush();
    adler = static_cast<uint32>(stream.adler);
    if (totals) {
        totals->crc32 = crc;
        totals->bytesIn = bytesIn;
    }
    return 0;
}

// Rewinds the reader first, then computes the CRC-32 of everything read until read returns 0 or
// less.
uint32 Crc32OfReader(CReader& input)
{
    input.seek(0);
    std::vector<unsigned char> piece(kPiece);
    uLong crc = crc32(0, nullptr, 0);
    for (int64 got; (got = input.read(piece.data(), kPiece)) > 0;)
        crc = crc32(crc, piece.data(), static_cast<uInt>(got));
    return static_cast<uint32>(crc);
}

CZipArchiveWriter::CZipArchiveWriter() : zipPath(static_cast<int64>(127)), comment(static_cast<int64>(127)) {}

CZipArchiveWriter::~CZipArchiveWriter() = default;

bool CZipArchiveWriter::writeArchive()
{
    CWriterToFile archive(zipPath.str(), regularFilesOnly);
    if (!archive.isOk())
        return false;
    return writeArchiveTo(archive);
}

bool CZipArchiveWriter::writeArchiveTo(CWriter& archive)
{
    // Notes are appended to comment before the end record copies it, so they appear in this
    // archive's own comment.
    const bool noteFailures = reportErrors && reportErrorsInComment;
    std::vector<std::unique_ptr<ZipCentralHeader>> entries;
    entries.reserve(8);
    DString entryName;
    for (int i = 0; i < files.count(); ++i) {
        const char* path = files.item(i);
        if (!MakeStorableZipEntryName(entryName, path)) {
            if (noteFailures) {
                DString reason("name longer than ");
                reason << kZipMaxNameLength << " bytes";
                AddNote(comment, "Error adding file: ", reason.str(), path);
            }
            continue;
        }
        CInputFileBuffer input(CInputFileBuffer::kLargeWindow);
        input.setRefuseLinks(regularFilesOnly);
        if (input.open(path) != 0) {
            const uint32 error = input.getLastError();
            // A sharing violation on a path that contains this fixed text is skipped without a
            // note.
            if (noteFailures && !(error == kSharingViolation && DString(path).contains("krvpdfcfg"))) {
                DString message;
                message.setSystemErrorText(static_cast<int>(error));
                AddNote(comment, "Error adding file: ", message.str(), path);
            }
            continue;
        }
        // The data is compressed first, so that the header carries its final sizes; the CRC and
        // size are those of the very bytes compressed, even when the file changes meanwhile.
        CMemoryStream compressed;
        CWriterToMemoryStream toMemory(&compressed);
        uint32 adler = 0;
        DeflateTotals totals;
        const int deflated = DeflateToWriter(input, toMemory, adler, &totals);
        // The offset is taken before the local header is written, because the central header must
        // point at that header.
        const int64 offset = archive.bytesWritten();
        // A file is skipped without writing anything when compression fails, or when its entry,
        // sizes or start offset would not fit the fields of a header without Zip64.
        if (deflated != 0 || !toMemory.isOk() || entries.size() >= kMostEntries || totals.bytesIn >= kLargest32 ||
            compressed.getLength() >= kLargest32 || offset >= kLargest32) {
            if (noteFailures) {
                DString reason("zlib ");
                reason << deflated;
                AddNote(comment, "Error compressing file: ", reason.str(), path);
            }
            continue;
        }
        DDateTime lastWrite;
        input.getLastWriteTime(lastWrite);
        // Extractors read DOS times as local time.
        const DDateTime modified = ZipLocalTimeOf(lastWrite);

        ZipLocalHeader local;
        // Method 8 is deflate.
        local.method = 8;
        GetDosDateTime(modified, local.modDate, local.modTime);
        local.crc32 = totals.crc32;
        local.compressedSize = static_cast<uint64>(compressed.getLength());
        local.compressedSize32 = static_cast<uint32>(local.compressedSize);
        local.uncompressedSize = static_cast<uint64>(totals.bytesIn);
        local.uncompressedSize32 = static_cast<uint32>(local.uncompressedSize);
        local.name = path;

        std::unique_ptr<ZipCentralHeader> central(new ZipCentralHeader);
        // Copies the shared local header fields into the central header, then sets the central
        // signature and the offset.
        static_cast<ZipLocalHeader&>(*central) = local;
        central->signature = kZipCentralSignature;
        central->localHeaderOffset32 = static_cast<uint32>(offset);
        central->localHeaderOffset = static_cast<uint64>(offset);
        local.write(archive);
        compressed.writeTo(archive);
        entries.push_back(std::move(central));
    }

    const int64 directoryOffset = archive.bytesWritten();
    for (const std::unique_ptr<ZipCentralHeader>& entry : entries)
        entry->write(archive);
    const int64 directorySize = archive.bytesWritten() - directoryOffset;
    // The archive is already partly written here. Past the 32-bit limit it is closed and reported
    // as failed, without an end record.
    if (directoryOffset + directorySize >= kLargest32) {
        archive.close();
        return false;
    }
    ZipEndRecord end;
    end.entriesOnDisk = end.totalEntries = static_cast<uint16>(entries.size());
    end.directorySize = static_cast<uint32>(directorySize);
    end.directoryOffset = static_cast<uint32>(directoryOffset);
    end.comment = comment;
    // commentLength is 16 bits, so a comment grown by many notes is cut to 0xFFFF bytes.
    if (end.comment.length() > kLongestComment)
        end.comment.setLength(kLongestComment);
    end.commentLength = static_cast<uint16>(end.comment.length());
    end.write(archive);
    // Success depends on close returning 0, so a failure while closing the file is also reported
    // as false.
    return archive.close() == 0;
}
