// The zip header writers with any path as the entry's name, read back by the directory reader.
//
// Input: the path (bytes up to the first NUL).
// Properties: a name the format or the reader cannot hold is refused by both header writers,
// which then write nothing; every other name is written whole, and an archive of that one entry
// opens and lists exactly that name.
#include "FuzzCheck.h"
#include "BytesSource.h"
#include "StringWriter.h"
#include "ZipDirectoryReader.h"
#include "ZipHeaders.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = InputText(data, size);
    DString name;
    const bool storable = MakeStorableZipEntryName(name, path.c_str());
    FUZZ_CHECK(storable == (name.length() <= kZipMaxNameLength), "names up to the readers' limit are storable");

    StringWriter out;
    ZipLocalHeader local;
    local.name = path.c_str();
    FUZZ_CHECK(local.write(out) == storable, "the local header writer refuses exactly the names that cannot be stored");
    const int64 directoryOffset = out.bytesWritten();
    ZipCentralHeader central;
    central.name = path.c_str();
    FUZZ_CHECK(central.write(out) == storable, "the central header writer refuses exactly the names that cannot be stored");
    if (!storable) {
        out.close();
        FUZZ_CHECK(out.bytes.empty(), "a refused name writes nothing");
        return 0;
    }
    ZipEndRecord end;
    end.entriesOnDisk = end.totalEntries = 1;
    end.directoryOffset = static_cast<uint32>(directoryOffset);
    end.directorySize = static_cast<uint32>(out.bytesWritten() - directoryOffset);
    end.write(out);
    out.close();

    BytesSource source(out.bytes);
    CZipDirectoryReader reader;
    FUZZ_CHECK(reader.open(&source) == 0, "the archive opens");
    FUZZ_CHECK(reader.readDirectory() == 0, "its directory reads");
    FUZZ_CHECK(reader.getEntryCount() == 1, "it has the one entry");
    FUZZ_CHECK(std::string(reader.getEntryName(0)) == std::string(name.str(), static_cast<size_t>(name.length())),
               "the entry's name is the name written");
    ZipDirectoryEntry entry;
    FUZZ_CHECK(reader.readEntryHeader(0, entry) == 0, "its local header reads");
    return 0;
}
