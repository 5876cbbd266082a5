/*
 * Tests FileTimeToCTime, which turns a FILETIME into a CTime, and GetFileStatusSafe, which fills a
 * CFileStatus from a wide path. Conversions are checked against Unix seconds worked out by hand.
 * Status lookups are checked against a real file, a null path, a missing file and an over-long
 * path.
 */
#include "FileStatus.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a FILETIME from a UTC calendar moment. The SystemTimeToFileTime result is not checked, so
// an invalid date leaves the zero time.
FILETIME FromSystemTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME s {};
    s.wYear = year;
    s.wMonth = month;
    s.wDay = day;
    s.wHour = hour;
    s.wMinute = minute;
    s.wSecond = second;
    FILETIME f {};
    SystemTimeToFileTime(&s, &f);
    return f;
}

TEST(FileTimeToCTime, OneSixtyFourBitValue)
{
    const FILETIME zero {};
    EXPECT_EQ(FileTimeToCTime(zero).GetTime(), 0);

    // A time whose low half is 0 is a real moment (the high half alone holds it).
    FILETIME lowZero;
    lowZero.dwHighDateTime = 0x01DA0000u;
    lowZero.dwLowDateTime = 0;
    const CTime moment = FileTimeToCTime(lowZero);
    EXPECT_NE(moment.GetTime(), 0);
    ULARGE_INTEGER ticks;
    ticks.HighPart = lowZero.dwHighDateTime;
    ticks.LowPart = 0;
    // FILETIME counts 100-nanosecond ticks from 1601. Dividing by ten million gives seconds, and
    // subtracting 11644473600 moves the origin to 1970.
    const long long unixSeconds = static_cast<long long>(ticks.QuadPart / 10000000ULL) - 11644473600LL;
    EXPECT_EQ(moment.GetTime(), unixSeconds);

    // A valid moment before 1970 yields 0, the same result as the zero FILETIME.
    EXPECT_EQ(FileTimeToCTime(FromSystemTime(1960, 1, 2, 0, 0, 0)).GetTime(), 0); // before 1970
    const CTime known = FileTimeToCTime(FromSystemTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(known.GetTime(), 1709622489);
}

TEST(GetFileStatusSafe, RefusesOverlongAndMissingPaths)
{
    TestFolder folder;
    const std::string path = folder.file("status.txt");
    TestFolder::WriteBytes(path, "12345");
    CFileStatus status;
    EXPECT_TRUE(GetFileStatusSafe(DWString(path.c_str()).str(), status));
    // Three characters plus 257 make a 260-character path, which is refused along with null and
    // missing paths.
    const std::wstring overlong = L"C:\\" + std::wstring(257, L'x');
    EXPECT_FALSE(GetFileStatusSafe(overlong.c_str(), status));
    EXPECT_FALSE(GetFileStatusSafe(nullptr, status));
    EXPECT_FALSE(GetFileStatusSafe(DWString(folder.file("missing").c_str()).str(), status));
}

} // namespace
