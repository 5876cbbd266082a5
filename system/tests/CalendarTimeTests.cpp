/*
 * Tests DCalendarTime: parsing of month/day/year and time text, arithmetic across day, month and
 * year boundaries, conversion between zones given by minute offsets, and its packed, text and
 * time_t forms. Utc zeroes a value's bias and daylight offsets so results do not depend on the
 * machine's zone. Text renders the MM/DD/YYYY HH:MM:SS form that every expectation uses.
 */
#include "CalendarTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DCalendarTime Utc(const char* text)
{
    DCalendarTime value(text);
    // A fresh value takes the machine's bias (checked in the last test); zeroing it makes UTC the
    // value's zone.
    value.biasMinutes = 0;
    value.daylightMinutes = 0;
    return value;
}

std::string Text(const DCalendarTime& value)
{
    DString out;
    out.appendDateTime(value);
    return out.str();
}

TEST(CalendarTime, ParsingDatesAndTimes)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The table shows a two-digit year below 80 landing in the 2000s (79 gives 2079) and 80 in the
    // 1900s, a missing year giving 2000, and an out-of-range date or time part being dropped to
    // zeros while the other part is kept.
    const Case cases[] = {
        {"12/31/1997 9:20:15", "12/31/1997 09:20:15"},
        {"9:20:15 12/31/1997", "12/31/1997 09:20:15"},
        {" \r\n\t12/31", "12/31/2000 00:00:00"},
        {"1/2/79 1:2:3", "01/02/2079 01:02:03"},
        {"1/2/80", "01/02/1980 00:00:00"},
        {"12-31-1997", "12/31/1997 00:00:00"},
        {"1997-12-31", "00/00/0000 00:00:00"},   // year first: no date
        {"no date 10:11", "00/00/0000 00:00:00"}, // neither separator, no seconds
        {"24:00:00 1/1/2001", "01/01/2001 00:00:00"}, // hour out of range: no time
        {"23:59:60", "00/00/0000 00:00:00"},
        {"13/1/2001", "00/00/0000 00:00:00"},
        {"1/1/3001", "00/00/0000 00:00:00"},
        {"99999999999999999999/1/1", "00/00/0000 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(DCalendarTime(c.text)), c.expected) << c.text;

    // Text with no usable date or time, and null, leave the earlier value untouched.
    DCalendarTime keep("5/6/2007 8:09:10");
    keep.parse("no separators, 1:2");
    EXPECT_EQ(Text(keep), "05/06/2007 08:09:10");
    keep.parse(nullptr);
    EXPECT_EQ(Text(keep), "05/06/2007 08:09:10");
    // Only the first 64 characters count.
    const std::string longText = std::string(62, ' ') + "1/2/2003";
    EXPECT_EQ(Text(DCalendarTime(longText.c_str())), "01/00/2000 00:00:00");
}

TEST(CalendarTime, SecondsAndDaysCrossDateLines)
{
    struct Case {
        const char* start;
        int64 seconds;
        const char* expected;
    };
    // Each case also checks that SecondsBetween undoes addSeconds64 with signed 64-bit counts:
    // 2147483647 seconds from 1/1/2000 reaches 01/19/2068 03:14:07, and 3 × 366 days back
    // (1/1/1997 is 1095 days, 3 more give 12/29/1996) minus 5 seconds is 12/28/1996 23:59:55.
    const Case cases[] = {
        {"2/29/2000 0:00:00", 86400, "03/01/2000 00:00:00"},
        {"1/1/2000 0:00:00", -1, "12/31/1999 23:59:59"},
        {"12/31/1999 23:00:00", 3600, "01/01/2000 00:00:00"},
        {"3/1/2000 12:00:00", -86400 * 2, "02/28/2000 12:00:00"},
        {"1/1/2000 0:00:00", 2147483647, "01/19/2068 03:14:07"},
        {"1/1/2000 0:00:00", -86400LL * 366 * 3 - 5, "12/28/1996 23:59:55"},
    };
    for (const Case& c : cases) {
        DCalendarTime value(c.start);
        value.addSeconds64(c.seconds);
        EXPECT_EQ(Text(value), c.expected) << c.start << " + " << c.seconds;
        EXPECT_GE(value.hour, 0);
        EXPECT_LE(value.hour, 23);
        DCalendarTime start(c.start);
        EXPECT_EQ(SecondsBetween(value, start), c.seconds);
    }
    DCalendarTime value("2/28/2000 1:00:00");
    value.addDays(2);
    EXPECT_EQ(Text(value), "03/01/2000 01:00:00");
    EXPECT_EQ(DaysBetween(value, DCalendarTime("2/28/2000")), 2);
    // A value without a date keeps its time and gains no date from addDays.
    DCalendarTime noDate("10:00:00");
    noDate.addDays(3);
    EXPECT_EQ(Text(noDate), "00/00/0000 10:00:00");
}

TEST(CalendarTime, ZoneConversionsByOffsets)
{
    DCalendarTime value("12/31/1997 9:20:15");
    // Bias follows UTC = local + bias, so UTC+10 is -600; with -60 daylight the local time is 11
    // hours ahead, and 9:20:15 on 12/31 becomes 22:20:15 on 12/30 in UTC.
    value.biasMinutes = -600; // UTC+10
    value.daylightMinutes = -60;
    value.convertToZone(0, 0);
    EXPECT_EQ(Text(value), "12/30/1997 22:20:15");
    // Bias 300 subtracts 5 hours, 22:20:15 becoming 17:20:15, and the value takes the new bias.
    value.convertToZone(300, 0); // UTC-5
    EXPECT_EQ(Text(value), "12/30/1997 17:20:15");
    EXPECT_EQ(value.biasMinutes, 300);

    DCalendarTime empty;
    empty.biasMinutes = 300;
    // An empty value is left alone, bias included.
    empty.convertToZoneIfSet(0, 0);
    EXPECT_EQ(empty.biasMinutes, 300);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(CalendarTime, TimeTIsTheUtcMomentWhateverTheMachinesZone)
{
    int64 t = 0;
    EXPECT_EQ(Utc("1/1/1970 0:00:00").toTimeT(t), 0);
    // Both the return value and t carry the seconds since 1/1/1970 UTC.
    EXPECT_EQ(Utc("10/21/2015 7:28:00").toTimeT(t), 1445412480);
    EXPECT_EQ(t, 1445412480);
    DCalendarTime tokyo("10/21/2015 16:28:00");
    // At bias -540, 16:28 local is 07:28 UTC, the same moment as above.
    tokyo.biasMinutes = -540;
    tokyo.daylightMinutes = 0;
    EXPECT_EQ(tokyo.toTimeT(t), 1445412480);
    EXPECT_EQ(DCalendarTime("10:00:00").toTimeT(t), -1);

    DCalendarTime back;
    const int64 moment = 1445412480;
    back.setFromTimeTUtc(&moment);
    EXPECT_EQ(Text(back), "10/21/2015 07:28:00");
    EXPECT_EQ(back.dayOfWeek, 3); // Wednesday
    EXPECT_EQ(back.biasMinutes, 0);
}

TEST(CalendarTime, TwelveHourForm)
{
    struct Case {
        int hour;
        int twelve;
        char marker;
    };
    // Midnight is 12 a.m. and noon 12 p.m.; to12Hour rewrites hour in place and returns the
    // marker.
    const Case cases[] = {{0, 12, 'a'}, {11, 11, 'a'}, {12, 12, 'p'}, {13, 1, 'p'}, {23, 11, 'p'}};
    for (const Case& c : cases) {
        DCalendarTime value = Utc("1/2/2003");
        value.hour = c.hour;
        value.minute = 15;
        EXPECT_EQ(value.to12Hour(), c.marker);
        EXPECT_EQ(value.hour, c.twelve);
    }
}

TEST(CalendarTime, PackedForms)
{
    DCalendarTime value = Utc("12/31/2107 23:59:58");
    // DOS dates keep the day in bits 0-4, the month in 5-8 and the years since 1980 in 9-15:
    // 127<<9 | 12<<5 | 31 = 0xFF9F, while 6/15/1979 leaves the year bits zero.
    EXPECT_EQ(value.packDosDate(), 0xFF9F);
    EXPECT_EQ(Utc("6/15/1979").packDosDate(), 6 << 5 | 15);
    DCalendarTime dos = Utc("1/1/1990");
    ASSERT_TRUE(dos.setDosDateTime(value.packDosDateTime()));
    EXPECT_EQ(Text(dos), "12/31/2107 23:59:58");
    // An hour of 24 in the time bits is refused, and a refused set leaves dos unchanged.
    EXPECT_FALSE(dos.setDosTime(24 << 11));
    EXPECT_FALSE(dos.setDosDateTime(0x00210000u | 25 << 11));
    EXPECT_EQ(Text(dos), "12/31/2107 23:59:58");

    const DCalendarTime earlier = Utc("3/4/2024 5:06:07");
    const DCalendarTime later = Utc("3/4/2024 5:06:08");
    EXPECT_LT(earlier.toPackedSeconds(), later.toPackedSeconds());
    DCalendarTime unpacked;
    ASSERT_TRUE(unpacked.setFromPackedSeconds(earlier.toPackedSeconds()));
    EXPECT_EQ(Text(unpacked), "03/04/2024 05:06:07");
    EXPECT_FALSE(unpacked.setFromPackedSeconds(24 * 3600));
    EXPECT_EQ(Utc("12/31/2080 23:59:59").toPackedSeconds(), 3781436399u);

    DCalendarTime fifty;
    fifty.setFromPackedDate1950(Utc("7/8/1999").toPackedDate1950());
    EXPECT_EQ(Text(fifty), "07/08/1999 00:00:00");
    fifty.setFromPackedDate1950(5 << 5 | 6);
    EXPECT_EQ(fifty.year, 0);
}

TEST(CalendarTime, TextForms)
{
    const DCalendarTime value = Utc("3/5/2024 7:08:09");
    DString out;
    EXPECT_STREQ(value.formatShortDateTime(out), "03/05/24 07:08:09");
    out.clear();
    value.appendYmd(out, 0);
    out.append(' ');
    value.appendYmd(out, '-');
    out.append(' ');
    value.appendSearchDate(out);
    EXPECT_STREQ(out.str(), "2024/03/05 2024-03-05 M03/D05/Y2024");
    EXPECT_TRUE(value.equalsText("3/5/2024 7:08:09"));
    EXPECT_TRUE(value.isLaterThan(Utc("3/5/2024 7:08:08")));
    // isLaterThan is strict: a value is not later than itself.
    EXPECT_FALSE(value.isLaterThan(value));
    EXPECT_TRUE(value.isValidDate());
    EXPECT_FALSE(DCalendarTime().isValidDate());
}

TEST(CalendarTime, MonthNames)
{
    struct Case {
        const char* text;
        int month;
    };
    const Case cases[] = {{"12", 12}, {"December", 12}, {"dec", 12}, {"Mar", 3}, {"Ma", 3},
                          {"", 0},    {"Smarch", -1},   {"JANUARYX", -1}};
    for (const Case& c : cases) {
        std::string text = c.text;
        // ParseMonthName takes a writable char*, hence the copy; a number or a prefix gives the
        // month (the ambiguous "Ma" gives the first fit, March), "" gives 0 and unknown or
        // overlong text -1.
        EXPECT_EQ(ParseMonthName(&text[0]), c.month) << c.text;
    }
}

TEST(CalendarTime, SelfTestsPassInTheMachinesZone)
{
    DString report;
    EXPECT_EQ(RunDateSelfTest(report), 0);
    EXPECT_STREQ(report.str(), "Date tests PASSED\n");
    DCalendarTime fresh;
    // A default value takes the machine's standard bias and daylight delta, and '?' as its unset
    // marker.
    EXPECT_EQ(fresh.biasMinutes, GetStandardBias());
    EXPECT_EQ(fresh.daylightMinutes, GetDaylightDelta());
    EXPECT_EQ(fresh.amPm, '?');
}

} // namespace
