// The zip directory reader over an archive held in memory.
//
// Input: the archive's bytes.
// Properties: when the directory is found and read, the directory and every entry's local
// header offset lie inside the input, no entry's compressed size exceeds it, and a local header
// read successfully starts inside it.
#include "FuzzCheck.h"
#include "BytesSource.h"
#include "ZipDirectoryReader.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BytesSource source(std::string(reinterpret_cast<const char*>(data), size));
    CZipDirectoryReader reader;
    if (reader.open(&source) != 0)
        return 0;
    const uint64 inputSize = size;
    FUZZ_CHECK(reader.directoryOffset() >= 0 && static_cast<uint64>(reader.directoryOffset()) <= inputSize, "the directory starts inside the input");
    FUZZ_CHECK(reader.leadingBytes() >= 0 && static_cast<uint64>(reader.leadingBytes()) <= inputSize, "the bytes before the archive are part of the input");
    const bool read = reader.readDirectory() == 0;
    for (int i = 0; i < reader.getEntryCount(); ++i) {
        const ZipDirectoryEntry& entry = reader.entry(i);
        FUZZ_CHECK(entry.localHeaderOffset <= static_cast<uint64>(reader.directoryOffset()), "every local header lies before the directory");
        FUZZ_CHECK(entry.compressedSize <= inputSize, "no entry's data is larger than the input");
        ZipDirectoryEntry local;
        if (reader.readEntryHeader(i, local) == 0)
            FUZZ_CHECK(local.localHeaderOffset <= inputSize, "a local header read lies inside the input");
    }
    if (read) {
        reader.findEntry("a/b.txt");
        reader.findEntryByFileName("c:\\x\\b.txt");
        reader.countMatching("*.txt");
    }
    return 0;
}
