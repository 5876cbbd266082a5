/*
 * Checks the HTTP reader's text parsers against tables of inputs and expected results: content
 * lengths, HTTP dates split into fields, month names, and the status-code classes for redirects
 * and authentication. Each row runs in a loop, and its input is streamed into the failure message
 * so the failing row can be found.
 */
#include "HttpReaderText.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpReaderText, ContentLengthIsANumberOfTheInt32RangeOrUnknown)
{
    struct Case {
        const char* text;
        int32 length;
    };
    // Only plain decimal digits up to 2147483647 are accepted, with surrounding blanks allowed;
    // one past that, a sign, an inner space, trailing letters, blank text and null all give -1.
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {" 42\t", 42},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"99999999999999999999999", -1},
        {"-1", -1},
        {"+5", -1},
        {"12abc", -1},
        {"1 2", -1},
        {"", -1},
        {"   ", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseContentLength(c.text), c.length) << (c.text ? c.text : "(null)");
}

TEST(HttpReaderText, HttpDates)
{
    struct Case {
        const char* text;
        int32 result;
        int32 year, month, day, hour, minute, second;
    };
    // A missing "GMT" is accepted and month names ignore case. The 1979 and minute-60 rows are
    // rejected yet still fill every field, so fields are written before the range check. The
    // truncated and empty rows leave all fields at zero.
    const Case cases[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 0, 2015, 10, 21, 7, 28, 0},
        {"Wed, 21 Oct 2015 07:28:00", 0, 2015, 10, 21, 7, 28, 0},
        {"Sun, 06 NOV 1994 08:49:37 GMT", 0, 1994, 11, 6, 8, 49, 37},
        {"Mon, 31 Dec 1979 23:59:59 GMT", -1, 1979, 12, 31, 23, 59, 59},
        {"Wed, 21 Oct 2015 07:60:00 GMT", -1, 2015, 10, 21, 7, 60, 0},
        {"Wed, 21 Oct 2015", -1, 0, 0, 0, 0, 0, 0},
        {"", -1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HttpDateFields date;
        // A non-zero start shows that the parser zeroes the year even when it fails before reading
        // a date.
        date.year = 7;
        EXPECT_EQ(ParseHttpDateFields(date, c.text), c.result) << c.text;
        EXPECT_EQ(date.year, c.year) << c.text;
        EXPECT_EQ(date.month, c.month) << c.text;
        EXPECT_EQ(date.day, c.day) << c.text;
        EXPECT_EQ(date.hour, c.hour) << c.text;
        EXPECT_EQ(date.minute, c.minute) << c.text;
        EXPECT_EQ(date.second, c.second) << c.text;
    }
    HttpDateFields date;
    // An unknown month name and null text are both rejected; the fields are not checked here.
    EXPECT_EQ(ParseHttpDateFields(date, "Wed, 21 Foo 2015 07:28:00 GMT"), -1);
    EXPECT_EQ(ParseHttpDateFields(date, nullptr), -1);
}

TEST(HttpReaderText, MonthNamesAndStatusClasses)
{
    EXPECT_EQ(MonthFromName("jan"), 1);
    EXPECT_EQ(MonthFromName("December"), 12);
    EXPECT_EQ(MonthFromName("Ja"), -1);
    EXPECT_EQ(MonthFromName(nullptr), -1);

    // Only 301, 302, 303 and 307 count as redirects; 300, 304 and 308 do not.
    for (int32 code : {301, 302, 303, 307})
        EXPECT_TRUE(IsRedirectStatus(code)) << code;
    for (int32 code : {300, 304, 308})
        EXPECT_FALSE(IsRedirectStatus(code)) << code;
    // 401, 403 and 407 fall in both classes, while HttpErrorAuthentication falls only in the
    // authentication class.
    for (int32 code : {401, 403, 407})
        EXPECT_TRUE(IsAccessDeniedStatus(code) && IsAuthenticationStatus(code)) << code;
    EXPECT_FALSE(IsAccessDeniedStatus(HttpErrorAuthentication));
    EXPECT_TRUE(IsAuthenticationStatus(HttpErrorAuthentication));
    EXPECT_FALSE(IsAuthenticationStatus(404));
}

} // namespace
