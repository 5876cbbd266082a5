#pragma once
// Hit files on disk: the temporary hit file that another program of the family leaves for the
// plug-in (read once, then deleted) and the capped read that every hit file on disk goes through.

#include "DString.h"

// The largest hit file read from disk; a bigger one is refused.
const int64 kLargestHitFile = 16 * 1024 * 1024;

// Reads the whole file into out (path in UTF-8). False, out empty, when it cannot be read or is
// larger than kLargestHitFile (logged).
bool LoadHitFile(const char* path, DString& out);

// Reads the file (LoadHitFile) and deletes it, also when it is too large or blank; a file that
// cannot be read is logged as "Not found" and left alone. True when out holds a character other
// than white space; on false out is empty.
bool ReadAndDeleteHitFile(const char* path, DString& out);

// ReadAndDeleteHitFile of xmlTempFile, or, when that is blank, of "~kvpdf.tmp" in the temporary
// folder. When that gives nothing and the temporary folder ends in "_sbx" (a viewer sandbox's
// folder, ignoring case), "~kvpdf.tmp" in the folder above it is tried as well.
bool ReadTempHitFile(const char* xmlTempFile, DString& out);
