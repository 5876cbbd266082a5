// Run once per zone by ctest, with TZ set for wine and KRV_EXPECTED_BIAS the zone's offset in
// minutes (UTC = local time + bias).
#include "CalendarTime.h"

#include "DDateTime.h"
#include "DDateTimeWithBias.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

int32 ExpectedBias()
{
    const char* text = std::getenv("KRV_EXPECTED_BIAS");
    // Without the variable the machine's own bias is expected, so the zone check passes outside
    // the per-zone runs.
    return text ? std::atoi(text) : GetStandardBias();
}

std::string Text(const DCalendarTime& value)
{
    DString out;
    out.appendDateTime(value);
    return out.str();
}

TEST(CalendarTimeZone, MachineZoneIsTheOneAskedFor)
{
    EXPECT_EQ(GetStandardBias(), ExpectedBias());
    EXPECT_EQ(GetDaylightDelta(), 0); // the zones of these runs keep no daylight time
}

TEST(CalendarTimeZone, LocalValueToUtcAndBack)
{
    DCalendarTime local("12/31/1997 9:20:15");
    DDateTime utc;
    // local keeps the machine's bias from construction, so toDDateTime gives UTC; expected reaches
    // the same UTC by shifting explicitly by ExpectedBias.
    local.toDDateTime(utc);
    DCalendarTime check;
    check.setFromDDateTime(utc);
    DCalendarTime expected("12/31/1997 9:20:15");
    expected.biasMinutes = ExpectedBias();
    expected.daylightMinutes = 0;
    expected.convertToZone(0, 0);
    EXPECT_EQ(Text(check), Text(expected));

    // The system's own conversion agrees.
    check.toLocalTime();
    EXPECT_EQ(Text(check), "12/31/1997 09:20:15");
    EXPECT_EQ(check.biasMinutes, 0);

    FILETIME fileTime;
    ASSERT_TRUE(local.toFileTime(fileTime));
    DCalendarTime fromFile;
    fromFile.setFromFileTime(&fileTime);
    EXPECT_EQ(Text(fromFile), Text(expected));

    int64 t = 0;
    local.toTimeT(t);
    DCalendarTime fromTimeT;
    // Converting back in the machine's zone restores the original local text.
    fromTimeT.setFromTimeTLocal(reinterpret_cast<const std::time_t*>(&t));
    EXPECT_EQ(Text(fromTimeT), "12/31/1997 09:20:15");
}

TEST(CalendarTimeZone, SystemRecordsAndDDateTime)
{
    SYSTEMTIME system {};
    system.wYear = 2024;
    system.wMonth = 2;
    system.wDay = 29;
    system.wDayOfWeek = 4;
    system.wHour = 23;
    system.wMinute = 5;
    system.wSecond = 6;
    DCalendarTime value;
    value.setFromSystemTime(system);
    EXPECT_EQ(Text(value), "02/29/2024 23:05:06");
    EXPECT_EQ(value.dayOfWeek, 4);
    EXPECT_EQ(value.biasMinutes, 0);
    SYSTEMTIME back;
    value.toSystemTime(back);
    EXPECT_EQ(back.wDay, 29);
    // toSystemTime writes 0 as the day of week, not the 4 that was read in.
    EXPECT_EQ(back.wDayOfWeek, 0);

    // Starts nonzero so the test sees an empty value write a zero file time and still report
    // success.
    FILETIME zero {1, 1};
    EXPECT_TRUE(DCalendarTime().toFileTime(zero));
    EXPECT_EQ(zero.dwLowDateTime, 0u);

    // Writing a DDateTime touches nothing after it.
    struct {
        DDateTime record;
        unsigned char after[8];
    } guarded;
    for (unsigned char& b : guarded.after)
        b = 0xAB;
    DCalendarTime twelve("1/2/2003 12:15:00");
    twelve.biasMinutes = twelve.daylightMinutes = 0;
    twelve.to12Hour();
    // 12:15 stays hour 12 with marker 'p' after to12Hour, and toDDateTimeFrom12Hour keeps it at 12
    // rather than 0 or 24.
    twelve.toDDateTimeFrom12Hour(guarded.record);
    EXPECT_EQ(guarded.record.hour, 12);
    twelve.toDDateTime(guarded.record);
    for (unsigned char b : guarded.after)
        EXPECT_EQ(b, 0xAB);

    DDateTimeWithBias withBias;
    withBias.time = guarded.record;
    withBias.bias = -60;
    value.setFromDDateTimeWithBias(withBias);
    EXPECT_EQ(value.biasMinutes, -60);
    // Bias -60 puts local time an hour ahead of UTC, so written back as UTC the hour drops from 12
    // to 11 and the bias becomes 0.
    value.toDDateTimeWithBias(withBias);
    EXPECT_EQ(withBias.time.hour, 11);
    EXPECT_EQ(withBias.bias, 0);
}

} // namespace
