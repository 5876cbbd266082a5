/*
 * Tests small application helpers. They cover the internal-debug switch value, the holder text
 * that the app lock's guard keeps, reading and replacing file extensions, and temporary file names
 * with handle closing.
 */
#include "AppLock.h"
#include "AppPaths.h"
#include "COleException.h"
#include "InternalDebug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InternalDebugSwitch, FirstCharacterDecides)
{
    struct Case {
        const char* value;
        bool expected;
    };
    // Only the first character counts, in either case. A first character of y, t or 1 means on,
    // while a leading space, "0", an empty string or null means off.
    const Case cases[] = {
        {nullptr, false}, {"", false}, {"no", false}, {" yes", false}, {"Y", true},
        {"yes", true}, {"True", true}, {"1", true}, {"t", true}, {"0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInternalDebugValue(c.value), c.expected) << (c.value ? c.value : "null");
    // The process answer never changes once known.
    EXPECT_EQ(IsInternalDebugMode(), IsInternalDebugMode());
    EXPECT_EQ(AppDebugSettings().maxSize, 0x40000);
}

TEST(AppLockState, HolderAndMarkerFollowTheLock)
{
    DNamedLock& lock = GetAppLock();
    EXPECT_EQ(lock.marker, DNamedLock::kMarker);
    {
        // While the guard is in scope its name is the holder; when it leaves, the holder goes back
        // to "unlocked".
        DNamedLockGuard guard(lock, "test");
        EXPECT_STREQ(lock.holder, "test");
    }
    EXPECT_STREQ(lock.holder, "unlocked");
}

TEST(AppPathExtensions, ReadRemoveAndSet)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* ext;
        const wchar_t* extension;
        const wchar_t* set;
    };
    // A dot inside a folder name is not an extension, and extra leading dots on the new extension
    // are dropped. A blank new extension removes the old one, only the last extension is replaced,
    // and anything from '?' on has no extension and is cut when setting.
    const Case cases[] = {
        {L"c:\\a.b\\file", L"txt", L"", L"c:\\a.b\\file.txt"},
        {L"report.log", L"..txt", L"log", L"report.txt"},
        {L"report.log", L" ", L"log", L"report"},
        {L"x.pdf?y", L"pdf", L"", L"x.pdf"},
        {L"dir/name.tar.gz", L".zip", L"gz", L"dir/name.tar.zip"},
    };
    for (const Case& c : cases) {
        CString extension;
        GetExtension(c.path, extension);
        EXPECT_EQ(std::wstring(extension), c.extension) << c.path;
        CString path(c.path);
        SetFileExtension(path, c.ext);
        EXPECT_EQ(std::wstring(path), c.set) << c.path << " + " << c.ext;
    }
    // The match ignores case and the leading dot of the wanted extension; a null extension throws
    // COleException.
    EXPECT_TRUE(HasExtension(L"x.PDF", L".pdf"));
    EXPECT_FALSE(HasExtension(L"x.pdf?y", L".pdf"));
    EXPECT_THROW(HasExtension(L"x.pdf", nullptr), COleException);
}

TEST(AppPathTemp, NamesLieInTheTemporaryFolder)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    CString named;
    GetTempFilePath(named, L"a.log");
    CString unnamed;
    // An empty name still yields a file name, one that contains "TempFile.tmp".
    GetTempFilePath(unnamed, L"");
    EXPECT_EQ(std::wstring(named).rfind(L"a.log"), std::wstring(named).size() - 5);
    EXPECT_NE(std::wstring(unnamed).find(L"TempFile.tmp"), std::wstring::npos);
    // Only the first three characters, the drive root, are compared with GetTempPathW.
    EXPECT_EQ(std::wstring(named).substr(0, 3), std::wstring(folder).substr(0, 3));

    HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The handle is closed and set to INVALID_HANDLE_VALUE, and a second call on that value leaves
    // it unchanged.
    CloseHandleIfValid(&handle);
    EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
    CloseHandleIfValid(&handle);
    EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
}

} // namespace
