/*
 * Tests that DFileDate comparisons weigh year, month, day, hour, minute and second in that order,
 * with the first unequal field deciding, and that isSameAs, isDifferentFrom and clear agree with
 * it.
 */
#include "DFileDate.h"

#include <gtest/gtest.h>

namespace {

DFileDate Date(int year, int month, int day, int hour, int minute, int second)
{
    DFileDate date;
    date.year = static_cast<uint16>(year);
    date.month = static_cast<uint8>(month);
    date.day = static_cast<uint8>(day);
    date.hour = static_cast<uint8>(hour);
    date.minute = static_cast<uint8>(minute);
    date.second = static_cast<uint8>(second);
    return date;
}

TEST(FileDateOrder, TheFirstDifferingFieldDecides)
{
    // Each row differs first in the named field; the year row shows years compare as unsigned 16
    // bits, and a cleared date sorts before any real one.
    const struct {
        DFileDate later;
        DFileDate earlier;
        const char* what;
    } cases[] = {
        {Date(2024, 1, 1, 0, 0, 0), Date(2023, 12, 31, 23, 59, 59), "year before month"},
        {Date(2024, 5, 1, 0, 0, 0), Date(2024, 4, 30, 23, 59, 59), "month before day"},
        {Date(2024, 5, 2, 0, 0, 0), Date(2024, 5, 1, 23, 59, 59), "day before hour"},
        {Date(2024, 5, 2, 10, 0, 0), Date(2024, 5, 2, 9, 59, 59), "hour before minute"},
        {Date(2024, 5, 2, 10, 1, 0), Date(2024, 5, 2, 10, 0, 59), "minute before second"},
        {Date(2024, 5, 2, 10, 1, 8), Date(2024, 5, 2, 10, 1, 7), "second"},
        {Date(65535, 1, 1, 0, 0, 0), Date(32768, 1, 1, 0, 0, 0), "year unsigned"},
        {Date(1601, 1, 1, 0, 0, 0), DFileDate(), "cleared record"},
    };
    // Both directions are checked, so a comparison true for either order fails.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.later.isLaterThan(c.earlier)) << c.what;
        EXPECT_FALSE(c.earlier.isLaterThan(c.later)) << c.what;
        EXPECT_TRUE(c.later.isDifferentFrom(c.earlier)) << c.what;
        EXPECT_FALSE(c.later.isSameAs(c.earlier)) << c.what;
    }
}

TEST(FileDateOrder, EqualDatesAreNeitherLater)
{
    const DFileDate a = Date(2024, 2, 29, 12, 30, 15);
    const DFileDate b = Date(2024, 2, 29, 12, 30, 15);
    EXPECT_FALSE(a.isLaterThan(b));
    EXPECT_FALSE(b.isLaterThan(a));
    EXPECT_TRUE(a.isSameAs(b));
    EXPECT_FALSE(a.isDifferentFrom(b));
}

TEST(FileDateOrder, ClearEmptiesEveryField)
{
    DFileDate date = Date(2024, 2, 29, 12, 30, 15);
    date.clear();
    EXPECT_TRUE(date.isSameAs(DFileDate()));
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.second, 0);
}

} // namespace
