/*
 * Checks DPI arithmetic and trace-line formatting with table-driven cases; no window or device is
 * involved. MulDivRounded rounds halves away from zero, while ScaleByTextAndDpi truncates toward
 * zero and clamps to int. DialogFontPointSize picks one source of size. The trace builders replace
 * their target string, but the append helpers add to it, and AppendToTraceText drops older text to
 * stay near a limit.
 */
#include "DpiScaling.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(DpiRounding, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int value, numerator, denominator, expected;
    };
    // The result's sign follows all three signs: 13 * 144 / 96 = 19.5 gives 20, and -13 * 120 / 96
    // = -16.25 gives -16. A zero denominator and a result beyond int (INT_MAX * 2) both give -1,
    // and INT_MIN * 1 / 1 is expected to give -1 as well.
    const Case cases[] = {
        {13, 144, 96, 20},  {-13, 120, 96, -16}, {-13, 144, 96, -20}, {13, -144, 96, -20}, {-13, 144, -96, 20},
        {10, 120, 96, 13},  {-3, 1, 2, -2},      {3, 1, -2, -2},      {1, 1, 0, -1},       {INT_MAX, 2, 1, -1},
        {INT_MIN, 1, 1, -1}, {0, 144, 96, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDivRounded(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
}

TEST(DpiRounding, LayoutSizesAtCommonDpis)
{
    struct Case {
        int value;
        int at96, at120, at144, at192;
    };
    // Each size is value * dpi / 96 rounded: 9 at 144 is 13.5 and gives 14, 7 at 120 is 8.75 and
    // gives 9, and 1 at 120 is 1.25 and stays 1.
    const Case cases[] = {
        {13, 13, 16, 20, 26},
        {-13, -13, -16, -20, -26},
        {9, 9, 11, 14, 18},
        {7, 7, 9, 11, 14},
        {1, 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDivRounded(c.value, 96, 96), c.at96) << c.value;
        EXPECT_EQ(MulDivRounded(c.value, 120, 96), c.at120) << c.value;
        EXPECT_EQ(MulDivRounded(c.value, 144, 96), c.at144) << c.value;
        EXPECT_EQ(MulDivRounded(c.value, 192, 96), c.at192) << c.value;
    }
}

TEST(DpiTextScale, ProductIsTruncatedTowardZero)
{
    struct Case {
        int value;
        double factor;
        int dpi;
        int expected;
    };
    // The result is value * factor * dpi / 96 cut toward zero, so -24.375 gives -24, not -25. 13 *
    // 1.5 = 19.5 gives 19 here, while MulDivRounded gives 20. Products beyond int stop at INT_MAX
    // or INT_MIN.
    const Case cases[] = {
        {13, 1.25, 144, 24}, // 24.375
        {10, 1.5, 96, 15},
        {13, 1.25, 120, 20}, // 20.3125
        {13, 1.5, 192, 39},
        {-13, 1.25, 144, -24},
        {13, 1.0, 144, 19}, // no rounding up on this path
        {INT_MAX, 2.0, 192, INT_MAX},
        {INT_MIN, 2.0, 96, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleByTextAndDpi(c.value, c.factor, DpiRatio(c.dpi, 96)), c.expected)
            << c.value << " x " << c.factor << " at " << c.dpi;
    // A zero base DPI gives a ratio of 0, and TextScaleZoom turns a factor into a percentage.
    EXPECT_EQ(DpiRatio(144, 0), 0.0);
    EXPECT_EQ(TextScaleZoom(1.25), 125);
    EXPECT_EQ(TextScaleZoom(1.0), 100);
    EXPECT_EQ(TextScaleZoom(2.25), 225);
}

TEST(DpiFontSizes, DialogPointSizeAndWindowPointFont)
{
    struct Case {
        bool hasChoice;
        int tenths, dialogFontSize, callerSize;
        bool scaled;
        double factor;
        int expected;
    };
    // These cases fix the order of sources. A nonzero choice (95 / 10 = 9) is used unscaled even
    // when scaled is true, while a choice of 5 gives 0 and falls through. Next come a nonzero
    // dialog font size, then a nonzero caller size, which is kept unscaled. Only the default of 9
    // is scaled: 9 * 1.5 = 13.5, truncated to 13.
    const Case cases[] = {
        {false, 0, 0, 0, true, 1.5, 13},  // 9 x 1.5 truncated
        {false, 0, 0, 0, false, 1.0, 9},
        {true, 95, 0, 0, false, 1.0, 9},   // tenths / 10
        {true, 95, 11, 12, true, 1.5, 9},  // the choice wins
        {true, 5, 0, 0, true, 1.25, 11},   // 0 from the choice: 9 x 1.25
        {false, 0, 11, 12, false, 1.0, 11},
        {false, 0, 0, 12, true, 1.5, 12},  // the caller's size is kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogFontPointSize(c.hasChoice, c.tenths, c.dialogFontSize, c.callerSize, c.scaled, c.factor),
                  c.expected)
            << c.hasChoice << " " << c.tenths << " " << c.dialogFontSize << " " << c.callerSize;
    // Converts as tenths * second / first DPI, truncated: 95 * 120 / 96 = 118.75 gives 118. A zero
    // DPI on either side leaves the size unchanged.
    EXPECT_EQ(PointSizeForWindowDpi(90, 96, 144), 135);
    EXPECT_EQ(PointSizeForWindowDpi(90, 144, 96), 60);
    EXPECT_EQ(PointSizeForWindowDpi(95, 96, 120), 118);
    EXPECT_EQ(PointSizeForWindowDpi(90, 96, 96), 90);
    EXPECT_EQ(PointSizeForWindowDpi(90, 0, 144), 90);
    EXPECT_EQ(PointSizeForWindowDpi(90, 96, 0), 90);
}

TEST(DpiTraceText, LineForms)
{
    DString line;
    // These three builders overwrite line, so it is reused without clearing. An empty name leaves
    // two spaces after the colon.
    DpiScalingLine(line, "DpiManager::scale", 144, 96, 13, 20);
    EXPECT_STREQ(line.str(), "DPI scaling: DpiManager::scale Dpi ratio: 144/96 * 13 = 20");
    TextAndDpiScalingLine(line, "", 1.5, 1.25, 13, 24);
    EXPECT_STREQ(line.str(), "Text scaling:  1.5dpi * 1.25text * 13 = 24");
    TextScalingLine(line, "", 1.5, 9, 13);
    EXPECT_STREQ(line.str(), "Text scaling:  1.5 * 9 = 13");
    // Cleared because AppendRectText adds to line. It takes left, top, right and bottom, so height
    // is 70 - 20 = 50 and width is 110 - 10 = 100.
    line.clear();
    AppendRectText(line, 10, 20, 110, 70);
    EXPECT_STREQ(line.str(), "[top:20 left: 10 h: 50 w: 100]");

    struct Awareness {
        int awareness;
        unsigned long long context;
        const char* expected;
    };
    // Known awareness values map to fixed words (0 adds an extra space), and any other value
    // prints as a number. The context prints in lowercase hex without leading zeros.
    const Awareness awareness[] = {
        {-1, 0xFFFFFFFFFFFFFFFFull, "invalid ffffffffffffffff dpi=96"},
        {0, 0x11, "unaware  11 dpi=96"},
        {1, 0x12, "system 12 dpi=96"},
        {2, 0x22, "PM 22 dpi=96"},
        {7, 0x1a, "Awareness#7 1a dpi=96"},
    };
    for (const Awareness& a : awareness) {
        DpiAwarenessText(line, a.awareness, a.context, 96);
        EXPECT_STREQ(line.str(), a.expected);
    }

    // Parts are joined by single spaces and the line ends in CRLF. A null first part prints as
    // empty, leaving two spaces after the prefix.
    DpiTraceLine(line, "OnDpiChanged ", "144", "from", "96");
    EXPECT_STREQ(line.str(), "DPI> OnDpiChanged  144 from 96\r\n");
    DpiTraceLine(line, nullptr, "b");
    EXPECT_STREQ(line.str(), "DPI>  b\r\n");
    DString full;
    // The whole line is put after a fixed bracketed prefix and three spaces.
    FullTraceLine(full, "DPI> x\r\n");
    EXPECT_STREQ(full.str(), "[Korvane Trace]   DPI> x\r\n");
}

TEST(DpiTraceText, OlderHalfDroppedAboveTheLimit)
{
    DString text;
    // The first line plus CRLF is exactly the limit of 10 and is kept. Adding four more would pass
    // it, so the first five characters go before the new line is added.
    AppendToTraceText(text, "12345678", 10);
    EXPECT_STREQ(text.str(), "12345678\r\n"); // at the limit: kept
    AppendToTraceText(text, "ab", 10);
    EXPECT_STREQ(text.str(), "678\r\nab\r\n");

    // 300 lines of 1002 characters pass the 262144 limit several times. The length must stay
    // within one line over the limit and above half of it.
    DString big;
    const std::string line(1000, 'x');
    for (int i = 0; i < 300; ++i)
        AppendToTraceText(big, line.c_str(), 0x40000);
    EXPECT_LE(big.length(), 0x40000 + 1002);
    EXPECT_GT(big.length(), 0x40000 / 2);
}

} // namespace
