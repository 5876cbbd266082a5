/*
 * Tests DDateTime, a record of year, month, day, hour, minute and second, covering its empty
 * state, ordering, UTC text and parser, conversions to and from std::tm, time_t, FILETIME and
 * seconds, and locale-formatted text. Make fills the fields directly, casting to the record's
 * narrow field types. UtcText renders the YYYY-MM-DD HH:MM:SSZ form that the failure messages
 * show.
 */
#include "DDateTime.h"

#include "CString.h"
#include "DString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DDateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    DDateTime value;
    value.year = static_cast<int16>(year);
    value.month = static_cast<uint8>(month);
    value.day = static_cast<uint8>(day);
    value.hour = static_cast<uint8>(hour);
    value.minute = static_cast<uint8>(minute);
    value.second = static_cast<uint8>(second);
    return value;
}

std::string UtcText(const DDateTime& value)
{
    DString text;
    value.appendUtcText(text);
    return text.str();
}

TEST(DDateTime, StartsAndClearsToNoTime)
{
    DDateTime value;
    EXPECT_TRUE(value.isEmpty());
    value = Make(2024, 3, 5, 7, 8, 9);
    EXPECT_FALSE(value.isEmpty());
    value.clear();
    EXPECT_TRUE(value.isEmpty());
}

TEST(DDateTime, OrdersFromTheYearDown)
{
    struct Case {
        DDateTime a, b;
        bool aEarlier;
    } cases[] = {
        {Make(2024, 12, 31, 23, 59, 59), Make(2025, 1, 1), true},
        {Make(2025, 1, 1), Make(2024, 12, 31, 23, 59, 59), false},
        {Make(2024, 5, 5, 5, 5, 5), Make(2024, 5, 5, 5, 5, 5), false},
        {Make(2024, 5, 5, 5, 5, 4), Make(2024, 5, 5, 5, 5, 5), true},
        {Make(2024, 2, 1), Make(2024, 1, 31), false},
    };
    // isEarlierThan is strict: equal values give false.
    for (const Case& c : cases)
        EXPECT_EQ(c.a.isEarlierThan(c.b), c.aEarlier) << UtcText(c.a) << " vs " << UtcText(c.b);
}

TEST(DDateTime, UtcTextAndParsing)
{
    EXPECT_EQ(UtcText(Make(2024, 3, 5, 7, 8, 9)), "2024-03-05 07:08:09Z");
    struct Case {
        const char* text;
        DDateTime expected;
    } cases[] = {
        {"2024-10-31 12:05:00", Make(2024, 10, 31, 12, 5, 0)},
        {"2024-10-31T12:05:00Z", Make(2024, 10, 31, 12, 5, 0)},
        {"2024/1/2", Make(2024, 1, 2)},
        {"2024-10-31 12", Make(2024, 10, 31)},        // 4 pieces: no time of day
        {"2024-10-31 12:05", Make(2024, 10, 31)},     // 5 pieces: still none
        {"2024-10-31 12:05:07", Make(2024, 10, 31, 12, 5, 7)},
        {"2024-10-31 12:05:07:99", Make(2024, 10, 31, 12, 5, 7)},
        {"2024-10", DDateTime()},
        {"", DDateTime()},
        {nullptr, DDateTime()},
    };
    for (const Case& c : cases) {
        // Starts non-empty so each case also shows parse overwriting every field, empty results
        // included.
        DDateTime parsed = Make(1999, 9, 9, 9, 9, 9);
        parsed.parse(c.text);
        EXPECT_TRUE(parsed == c.expected) << (c.text ? c.text : "(null)") << " -> " << UtcText(parsed);
    }
    DDateTime roundTrip;
    roundTrip.parse(UtcText(Make(2031, 12, 24, 18, 30, 1)).c_str());
    EXPECT_TRUE(roundTrip == Make(2031, 12, 24, 18, 30, 1));
}

TEST(DDateTime, BrokenDownTimes)
{
    std::tm broken {};
    // tm_year counts from 1900 and tm_mon from 0: 124 and 1 give February 2024.
    broken.tm_year = 124;
    broken.tm_mon = 1;
    broken.tm_mday = 29;
    DDateTime value;
    value.setFromTm(broken);
    EXPECT_EQ(UtcText(value), "2024-02-29 00:00:00Z");
    broken.tm_year = 2024; // already a full year
    value.setFromTm(broken);
    EXPECT_EQ(value.year, 2024);

    // 86400 × 365 seconds is the non-leap year 1970, and 3661 seconds is 01:01:01.
    value.setFromTimeT(86400LL * 365 + 3661);
    EXPECT_EQ(UtcText(value), "1971-01-01 01:01:01Z");
}

TEST(DDateTime, FileTimesRoundTripAndBadOnesGiveNoTime)
{
    const DDateTime original = Make(2023, 7, 14, 22, 1, 2);
    FILETIME fileTime;
    ASSERT_TRUE(original.toFileTime(fileTime, false));
    DDateTime back;
    back.setFromFileTime(&fileTime);
    EXPECT_TRUE(back == original) << UtcText(back);

    FILETIME invalid;
    invalid.dwHighDateTime = 0x80000000u; // beyond what FileTimeToSystemTime accepts
    invalid.dwLowDateTime = 0;
    back.setFromFileTime(&invalid);
    EXPECT_TRUE(back.isEmpty());
    back = original;
    // A null pointer also clears the value.
    back.setFromFileTime(nullptr);
    EXPECT_TRUE(back.isEmpty());
}

TEST(DDateTime, ToTimeRangesAndLocalRoundTrip)
{
    // A date this early gives 0, while 1950 throws HResultException with E_FAIL, and so does month
    // 13.
    EXPECT_EQ(Make(1800, 1, 1).toTime(false), 0);
    try {
        Make(1950, 6, 1).toTime(false);
        FAIL() << "no exception";
    } catch (const HResultException& e) {
        EXPECT_EQ(e.code(), E_FAIL);
    }
    EXPECT_THROW(Make(2024, 13, 1).toTime(false), HResultException);

    DDateTime now;
    now.setToLocalNow();
    // With false, a local-now value converts to within 2 seconds of std::time's UTC epoch seconds.
    const int64 seconds = now.toTime(false);
    EXPECT_LE(std::llabs(seconds - static_cast<int64>(std::time(nullptr))), 2);
}

TEST(DDateTime, LocalTextIsEmptyForNoTime)
{
    DString text("old");
    // formatLocal replaces the text, so "old" is cleared rather than kept.
    DDateTime().formatLocal(text);
    EXPECT_EQ(text.length(), 0);
    Make(2024, 3, 5, 7, 8, 9).formatLocal(text);
    EXPECT_GT(text.length(), 0);
    DString shortDate;
    Make(2024, 3, 5).appendShortDate(shortDate, false);
    // Only the two-digit year is checked, since the field order depends on the user's locale.
    EXPECT_NE(std::string(shortDate.str()).find("24"), std::string::npos);

    // The same texts as the system gives for the same moment.
    SYSTEMTIME moment {};
    moment.wYear = 2024;
    moment.wMonth = 3;
    moment.wDay = 5;
    moment.wHour = 7;
    moment.wMinute = 8;
    moment.wSecond = 9;
    wchar_t expected[64];
    CString text16;
    Make(2024, 3, 5, 7, 8, 9).formatShortDate(text16, false);
    // The expected texts come from the system formatters for the user's default locale, so the
    // comparison holds in any locale.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, expected, 64);
    EXPECT_TRUE(text16 == expected);
    Make(2024, 3, 5, 7, 8, 9).formatTime(text16, false);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &moment, nullptr, expected, 64);
    EXPECT_TRUE(text16 == expected);
}

} // namespace
