#pragma once
// CZipArchiveWriter: packs a list of files into one zip archive (the options program's
// diagnostics report). Each file is deflated into a memory stream first, so that its local header
// carries the final sizes and CRC and no data descriptor is needed; header and data then go to the
// archive through a 64 KiB file buffer. Names are stored in UTF-8 with '/' separators, times as
// DOS local time. No Zip64: a file or archive that would need it is left out or refused.

#include "DString.h"
#include "DStringList.h"
#include "Reader.h"
#include "Writer.h"

class CZipArchiveWriter {
public:
    CZipArchiveWriter();
    ~CZipArchiveWriter();
    CZipArchiveWriter(const CZipArchiveWriter&) = delete;
    CZipArchiveWriter& operator=(const CZipArchiveWriter&) = delete;

    // Writes zipPath anew from files, in list order, with comment. A file that cannot be read, or
    // whose entry name is longer than the format's readers take (kZipMaxNameLength bytes), is
    // left out (noted in the comment when both report flags are set). True when the archive was
    // written whole; false when it could not be created or any byte of it could not be written.
    bool writeArchive();
    // The same archive into archive, closed at the end: true when every byte was handed on and
    // the close succeeded.
    bool writeArchiveTo(CWriter& archive);

    // The UTF-8 paths to add, in archive order.
    DStringList files;
    DString zipPath;
    // The archive comment; failure notes are appended while the archive is written.
    DString comment;
    bool reportErrors = false;
    bool reportErrorsInComment = false;
    // Takes regular files only and never writes the archive through a link: a symbolic link,
    // junction or hard-linked file among the inputs is left out (noted like an unreadable file),
    // and one at zipPath fails the archive.
    bool regularFilesOnly = false;
};

// What DeflateToWriter read.
struct DeflateTotals {
    uint32 crc32 = 0;
    int64 bytesIn = 0;
};

// Raw deflate of the input from its position to its end into output; 0, or a zlib error code.
// adler = the stream's check value (1 for raw deflate). totals, when given, receives the CRC-32
// and the count of the bytes that were compressed.
int DeflateToWriter(CReader& input, CWriter& output, uint32& adler, DeflateTotals* totals = nullptr);
// The standard CRC-32 of all the reader's data (from position 0).
uint32 Crc32OfReader(CReader& input);
