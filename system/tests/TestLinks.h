#pragma once
// Symbolic links and junctions for tests, removed (the link only, never its target) when the
// object goes. Declare them after the TestFolder they live in.

#include "DFile.h"
#include "DString.h"
#include "DWString.h"
#include "FileSystem.h"

#include <string>
#include <vector>

#include <windows.h>
#include <winioctl.h>

class TestLink {
public:
    enum Kind { Junction, FolderSymbolicLink, FileSymbolicLink };

    // Tries to make link point to target (absolute paths); made() tells whether it worked.
    TestLink(Kind kind, const char* link, const char* target) : link_(link), isFolder_(kind != FileSymbolicLink)
    {
        const DWString wideTarget(target);
        if (kind == Junction)
            made_ = makeJunction(wideTarget);
        else
            made_ = CreateSymbolicLinkW(link_.str(), wideTarget.str(),
                                        (isFolder_ ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2 /* unprivileged */) != 0;
        // Only a link that the system reports as one counts.
        const DWORD attributes = GetFileAttributesW(link_.str());
        made_ = made_ && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }
    ~TestLink()
    {
        if (isFolder_)
            RemoveDirectoryW(link_.str());
        else
            DeleteFileW(link_.str());
    }
    TestLink(const TestLink&) = delete;
    TestLink& operator=(const TestLink&) = delete;

    bool made() const { return made_; }

private:
    bool makeJunction(const DWString& target)
    {
        if (!CreateDirectoryW(link_.str(), nullptr))
            return false;
        HANDLE folder = CreateFileW(link_.str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder == INVALID_HANDLE_VALUE)
            return false;
        // The mount-point reparse record: tag, data length, reserved, then the offsets and
        // lengths (bytes) of the substitute name "\??\target" and the print name, both
        // NUL-terminated in the path buffer.
        DWString substitute(L"\\??\\");
        substitute.append(target.str());
        const WORD substituteBytes = static_cast<WORD>(substitute.length() * sizeof(wchar_t));
        const WORD printBytes = static_cast<WORD>(target.length() * sizeof(wchar_t));
        std::vector<BYTE> record(8 + 8 + substituteBytes + 2 + printBytes + 2);
        auto put16 = [&record](size_t at, WORD value) { memcpy(&record[at], &value, 2); };
        const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
        memcpy(&record[0], &tag, 4);
        put16(4, static_cast<WORD>(record.size() - 8));
        put16(8, 0);
        put16(10, substituteBytes);
        put16(12, static_cast<WORD>(substituteBytes + 2));
        put16(14, printBytes);
        memcpy(&record[16], substitute.str(), substituteBytes);
        memcpy(&record[16 + substituteBytes + 2], target.str(), printBytes);
        DWORD returned = 0;
        const BOOL ok = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, record.data(), static_cast<DWORD>(record.size()),
                                        nullptr, 0, &returned, nullptr);
        CloseHandle(folder);
        return ok != 0;
    }

    DWString link_;
    bool isFolder_;
    bool made_ = false;
};

// The folder of links the build makes beside the test program (system/CMakeLists.txt):
// sub\inner.log and linksub, a link to sub. Empty when it is missing or the system does not show
// the link as one.
inline std::string BuildLinkFixture()
{
    DString folder;
    GetProgramFolder(folder);
    folder.appendPath("linkfixture");
    DString link(folder);
    link.appendPath("linksub");
    const DWORD attributes = GetPathAttributes(link.str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::string();
    return folder.str();
}
