/*
 * Holds the number and text helpers for DPI and text scaling. MulDivRounded is used for the
 * DPI-only path and rounds, while ScaleByTextAndDpi truncates. The remaining functions build trace
 * texts and keep the trace buffer within its limit.
 */
#include "DpiScaling.h"

#include "NumberFormat.h"

#include <climits>
#include <cmath>

// Multiplies in 64 bits and rounds half away from zero. A negative divisor flips both signs first.
// For example, 13 × 144 / 96 gives (1872 + 48) / 96 = 20, and -13 gives -20. A zero denominator,
// or a result beyond ±INT_MAX, gives -1.
int MulDivRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(value) * numerator;
    long long divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const long long half = divisor / 2;
    const long long result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > INT_MAX || result < -INT_MAX)
        return -1;
    return static_cast<int>(result);
}

// A zero defaultDpi gives 0.0 instead of dividing by zero.
double DpiRatio(int dpi, int defaultDpi)
{
    return defaultDpi == 0 ? 0.0 : static_cast<double>(dpi) / static_cast<double>(defaultDpi);
}

namespace {

// NaN becomes 0, and values at or beyond the int range are clamped. Others are truncated toward
// zero, so 24.9 gives 24 and -2.7 gives -2.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void AppendNumber(DString& out, double value)
{
    char buffer[64];
    out.append(FormatDouble(buffer, value, "%g"));
}

} // namespace

// Each multiplication by exactly 1.0 is skipped. For example, 9 with factor 1.5 gives 13.
int ScaleByTextAndDpi(int value, double factor, double dpiRatio)
{
    double scaled = value;
    if (factor != 1.0)
        scaled *= factor;
    if (dpiRatio != 1.0)
        scaled *= dpiRatio;
    return TruncateToInt(scaled);
}

int ScaleByTextFactor(int value, double factor)
{
    return ScaleByTextAndDpi(value, factor, 1.0);
}

// Uses 64-bit math and truncates. For example, 90 tenths from 96 to 144 DPI gives 135. A zero or
// equal DPI leaves the value unchanged.
int PointSizeForWindowDpi(int tenths, int deviceDpi, int windowDpi)
{
    if (deviceDpi != 0 && windowDpi != 0 && deviceDpi != windowDpi)
        return static_cast<int>(static_cast<long long>(tenths) * windowDpi / deviceDpi);
    return tenths;
}

// The choice's tenths are divided by 10, so 115 gives 11. The default of 9 applies only when the
// chosen size is 0, and only that default is scaled by the factor.
int DialogFontPointSize(bool hasChoice, int choiceTenths, int dialogFontSize, int callerSize, bool scaled,
                        double factor)
{
    int size = callerSize;
    if (hasChoice)
        size = choiceTenths / 10;
    else if (dialogFontSize > 0)
        size = dialogFontSize;
    if (size == 0) {
        size = 9;
        if (scaled)
            size = ScaleByTextFactor(size, factor);
    }
    return size;
}

void AppendFactorText(DString& out, double value)
{
    AppendNumber(out, value);
}

void DpiScalingLine(DString& out, const char* label, int dpi, int defaultDpi, int value, int result)
{
    out.clear();
    out << "DPI scaling: " << (label ? label : "") << " Dpi ratio: " << dpi << "/" << defaultDpi << " * "
        << value << " = " << result;
}

void TextAndDpiScalingLine(DString& out, const char* label, double dpiRatio, double factor, int value, int result)
{
    out.clear();
    out << "Text scaling: " << (label ? label : "") << " ";
    AppendNumber(out, dpiRatio);
    out << "dpi * ";
    AppendNumber(out, factor);
    out << "text * " << value << " = " << result;
}

void TextScalingLine(DString& out, const char* label, double factor, int value, int result)
{
    out.clear();
    out << "Text scaling: " << (label ? label : "") << " ";
    AppendNumber(out, factor);
    out << " * " << value << " = " << result;
}

void AppendRectText(DString& out, int left, int top, int right, int bottom)
{
    out << "[top:" << top << " left: " << left << " h: " << (bottom - top) << " w: " << (right - left) << "]";
}

// Awareness values -1, 0, 1 and 2 get names; any other value is shown as its number. The context
// follows in hexadecimal.
void DpiAwarenessText(DString& out, int awareness, unsigned long long context, int dpi)
{
    out.clear();
    switch (awareness) {
    case -1:
        out << "invalid";
        break;
    case 0:
        out << "unaware ";
        break;
    case 1:
        out << "system";
        break;
    case 2:
        out << "PM";
        break;
    default:
        out << "Awareness#" << awareness;
        break;
    }
    out << " ";
    out.appendHex(context);
    out << " dpi=" << dpi;
}

// The texts are joined with blanks, "\r\n" is appended, and then "DPI> " is inserted at the front.
void DpiTraceLine(DString& out, const char* t1, const char* t2, const char* t3, const char* t4, const char* t5,
                  const char* t6)
{
    out.setSpaceSeparated(t1, t2, t3, t4, t5, t6);
    out.append("\r\n");
    out.insert("DPI> ", 0);
}

void FullTraceLine(DString& out, const char* line)
{
    out = "[Korvane Trace]   ";
    out.append(line);
}

// After an append pushes the length past a non-negative limit, limit / 2 is removed from the
// front. At the default limit of 0x40000 that is 0x20000. A negative limit never trims.
void AppendToTraceText(DString& text, const char* fullLine, int limit)
{
    text.append(fullLine);
    text.append("\r\n");
    if (limit >= 0 && text.length() > limit)
        text.remove(0, limit / 2);
}
