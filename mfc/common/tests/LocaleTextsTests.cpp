/*
 * Tests the locale text helpers under fixed English and German separators. It covers size texts
 * with units and grouping, separators copied and bounded, fraction digits cut from number texts, a
 * date joined to a time, and slash dates read and written back. The parser accepts slash dates
 * from 1970 on and throws COleException on out-of-range fields.
 */
#include "COleException.h"
#include "LocaleTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Constructor order is thousands, time, then decimal separator.
const LocaleSeparators kEnglish(L",", L":", L".");
const LocaleSeparators kGerman(L".", L":", L",");

TEST(LocaleSizeTexts, UnitsAndGroupingUnderTwoLocales)
{
    struct Case {
        int64 count;
        int64 unitSize;
        const char* english;
        const char* german;
    };
    // Totals of count times unit size up to 10000 are grouped and followed by a space. Larger
    // totals are divided by 1024 per unit and truncated: 10001/1024 is 9.77, giving "9 k", and
    // 3*4096 is 12 k. 50000000 gives 47 MB, and 8000000 MiB, divided by 1024, gives 7812.5,
    // grouped as "7,812 GB".
    const Case cases[] = {
        {5000, 1, "5,000 ", "5.000 "},
        {10000, 1, "10,000 ", "10.000 "},
        {10001, 1, "9 k", "9 k"},
        {20000, 1, "19 k", "19 k"},
        {3, 4096, "12 k", "12 k"},
        {50000000, 1, "47 MB", "47 MB"},
        {12000000000LL, 1, "11 GB", "11 GB"},
        {8000000, 1024 * 1024, "7,812 GB", "7.812 GB"},
        {0, 1, "0 ", "0 "},
    };
    for (const Case& c : cases) {
        DString english;
        AppendSizeText(english, c.count, c.unitSize, kEnglish);
        EXPECT_STREQ(english.str(), c.english) << c.count << "*" << c.unitSize;
        // The size text is appended after what the string already holds.
        DString german("size ");
        AppendSizeText(german, c.count, c.unitSize, kGerman);
        EXPECT_EQ(std::string(german.str()), std::string("size ") + c.german);
    }
}

TEST(LocaleSeparatorTexts, GivenSeparatorsAreBoundedAndCopiedToUtf8)
{
    // The no-break space becomes its two-byte UTF-8 form, and the long decimal separator is cut to
    // its first 19 characters.
    const LocaleSeparators separators(L"\u00a0", L"h", L"0123456789012345678901234");
    EXPECT_STREQ(separators.thousandsUtf8.str(), "\xC2\xA0");
    EXPECT_STREQ(separators.timeUtf8.str(), "h");
    EXPECT_EQ(std::wstring(separators.decimal), L"0123456789012345678");
}

TEST(LocaleNumberTexts, FractionDigitsAreCut)
{
    wchar_t english[] = L"1,234,567.00";
    // Everything from the locale's decimal separator on is removed in place.
    CutAtDecimal(english, kEnglish.decimal);
    EXPECT_EQ(std::wstring(english), L"1,234,567");
    wchar_t german[] = L"1.234.567,00";
    CutAtDecimal(german, kGerman.decimal);
    EXPECT_EQ(std::wstring(german), L"1.234.567");
}

TEST(LocaleDateTexts, DateAndTimeAlignTheTime)
{
    struct Case {
        const wchar_t* date;
        const wchar_t* time;
        const wchar_t* expected;
    };
    // The gap varies with the time text. A 10-character time gets two spaces and a 9-character
    // time gets three. An 11-character time and an 8-character 24-hour time each get one.
    const Case cases[] = {
        {L"1/5/2024", L"1:02:03 PM", L"1/5/2024  1:02:03 PM"},
        {L"1/5/2024", L"1:02:03 P", L"1/5/2024   1:02:03 P"},
        {L"1/5/2024", L"11:02:03 PM", L"1/5/2024 11:02:03 PM"},
        {L"05.01.2024", L"13:02:03", L"05.01.2024 13:02:03"},
    };
    for (const Case& c : cases) {
        DWString out;
        JoinDateAndTime(out, c.date, c.time);
        EXPECT_EQ(std::wstring(out.str()), c.expected);
    }
    DWString unchanged(L"kept");
    // An empty date leaves the output string untouched.
    JoinDateAndTime(unchanged, L"", L"1:02:03 PM");
    EXPECT_EQ(std::wstring(unchanged.str()), L"kept");
}

TEST(LocaleSlashDates, ReadAndWrittenBackAsLocalMidnight)
{
    int64 value = 0;
    // The parsed value is local midnight, and writing it back gives no zero padding.
    ParseSlashDate("2024/1/5", &value);
    DString text;
    SlashDateText(text, &value);
    EXPECT_STREQ(text.str(), "2024/1/5");

    // 2024 is a leap year, so February 30 is one day past February 29 and rolls over to March 1.
    ParseSlashDate("2024/2/30", &value);
    SlashDateText(text, &value);
    EXPECT_STREQ(text.str(), "2024/3/1");

    // Spaces and repeated slashes between fields are skipped.
    ParseSlashDate(" 2024 / / 12 / 24", &value);
    SlashDateText(text, &value);
    EXPECT_STREQ(text.str(), "2024/12/24");
}

TEST(LocaleSlashDates, OutOfRangeThrowsAndOtherFormsGiveNow)
{
    // A date before 1970, a month of 0 or 13, or a day of 32 throws COleException.
    for (const char* bad : {"1969/12/31", "2024/13/1", "2024/0/1", "2024/1/32"}) {
        int64 value = 0;
        EXPECT_THROW(ParseSlashDate(bad, &value), COleException) << bad;
    }
    int64 value = 0;
    // A dash-separated date is not read as a date; the value becomes the current time, checked
    // only against a fixed lower bound.
    ParseSlashDate("2024-01-05", &value);
    EXPECT_GT(value, 1700000000);
}

} // namespace
