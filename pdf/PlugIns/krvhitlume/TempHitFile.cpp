// The temporary hit file and capped reads of hit files on disk.
#include "TempHitFile.h"

#include "DFile.h"
#include "DebugLog.h"
#include "FileSystem.h"
#include "SystemFolders.h"
#include "TextCompare.h"

namespace {

// The default hit file name, placed in the temporary folder.
const char* const kTempHitFileName = "~kvpdf.tmp";

enum class HitFileRead { Read, Unreadable, TooLarge };

HitFileRead ReadCapped(const char* path, DString& out)
{
    // One byte over the cap tells a file that is too large from one that fits exactly.
    if (out.loadFromFile(path, static_cast<ptrdiff_t>(kLargestHitFile + 1)) != 0)
        return HitFileRead::Unreadable;
    if (out.length() > kLargestHitFile) {
        out.clear();
        // Releases the buffer, which can hold the cap plus one byte.
        out.freeStorage();
        DebugLog("Highlight data file larger than 16 MB, refused:", path);
        return HitFileRead::TooLarge;
    }
    return HitFileRead::Read;
}

} // namespace

bool LoadHitFile(const char* path, DString& out)
{
    return ReadCapped(path, out) == HitFileRead::Read;
}

bool ReadAndDeleteHitFile(const char* path, DString& out)
{
    out.clear();
    DebugLog("Reading highlight data from", path);
    const HitFileRead read = ReadCapped(path, out);
    // A file that cannot be read is not deleted.
    if (read == HitFileRead::Unreadable) {
        DebugLog("Not found");
        return false;
    }
    // Deleted even when too large or blank, so the same file is not offered again.
    RemoveFile(path);
    if (read == HitFileRead::Read)
        DebugLog("Got highlight data from temp");
    // Checked after removal, so a file that still exists is logged as not deleted.
    if (FileExists(path))
        DebugLog("...unable to delete temp");
    // A too-large or all-white-space file leaves out empty and returns false.
    if (read != HitFileRead::Read || IsBlank(out.str())) {
        out.clear();
        return false;
    }
    return true;
}

bool ReadTempHitFile(const char* xmlTempFile, DString& out)
{
    DString tempFolder;
    ReadTempFolder(tempFolder);
    DString path;
    if (!IsBlank(xmlTempFile)) {
        path = xmlTempFile;
    } else {
        path = tempFolder;
        path.appendPath(kTempHitFileName);
    }
    // The named or default file is tried first; the sandbox parent is tried only when this gives
    // nothing.
    if (ReadAndDeleteHitFile(path.str(), out))
        return true;

    // The trailing separator is dropped so that the folder's own name is tested: "...\\abc_sbx\\"
    // becomes "...\\abc_sbx", then its parent plus the hit file name.
    if (tempFolder.lastChar() == '\\' || tempFolder.lastChar() == '/')
        tempFolder.truncate(-1);
    if (!tempFolder.endsWithNoCase("_sbx"))
        return false;
    tempFolder.removeLastComponent();
    tempFolder.appendPath(kTempHitFileName);
    return ReadAndDeleteHitFile(tempFolder.str(), out);
}
