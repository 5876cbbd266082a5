#pragma once
// The number and text work of the DPI manager, free of Windows calls: sizes meant for 96 DPI
// turned into another DPI and multiplied by the text scale factor, the dialog font size, the
// rich-edit zoom, and the trace lines with their bounded buffer.

#include "DString.h"

// value * numerator / denominator rounded to the nearest, halves away from zero, as the
// system's MulDiv; -1 when denominator is 0 or the result leaves the int range.
int MulDivRounded(int value, int numerator, int denominator);

// dpi / defaultDpi as a double; 0.0 when defaultDpi is 0.
double DpiRatio(int dpi, int defaultDpi);

// value times factor (when it is not exactly 1.0) times dpiRatio (likewise), truncated toward
// zero; a product beyond the int range gives the nearest int.
int ScaleByTextAndDpi(int value, double factor, double dpiRatio);
// value times factor (when it is not exactly 1.0), truncated as above.
int ScaleByTextFactor(int value, double factor);

// The point size of a point font made for a window: tenths * windowDpi / deviceDpi (integer
// division) when both are non-zero and differ, else tenths.
int PointSizeForWindowDpi(int tenths, int deviceDpi, int windowDpi);

// The dialog font's point size. From a choice (its tenths / 10) when hasChoice; else
// dialogFontSize when that is above 0, else the caller's size. A size of 0 becomes 9, times the
// text factor when scaled.
int DialogFontPointSize(bool hasChoice, int choiceTenths, int dialogFontSize, int callerSize, bool scaled,
                        double factor);

// EM_SETZOOM's numerator for the factor (over 100).
inline int TextScaleZoom(double factor)
{
    return ScaleByTextFactor(100, factor);
}

// The trace's texts. Numbers with a fraction are written with "%g".
void AppendFactorText(DString& out, double value);
// "DPI scaling: " label " Dpi ratio: " dpi "/" defaultDpi " * " value " = " result.
void DpiScalingLine(DString& out, const char* label, int dpi, int defaultDpi, int value, int result);
// "Text scaling: " label " " ratio "dpi * " factor "text * " value " = " result.
void TextAndDpiScalingLine(DString& out, const char* label, double dpiRatio, double factor, int value, int result);
// "Text scaling: " label " " factor " * " value " = " result.
void TextScalingLine(DString& out, const char* label, double factor, int value, int result);
// "[top:" top " left: " left " h: " height " w: " width "]".
void AppendRectText(DString& out, int left, int top, int right, int bottom);
// "invalid", "unaware ", "system", "PM" or "Awareness#" and the number; then " ", the context
// value in lower-case hexadecimal, " dpi=" and the DPI.
void DpiAwarenessText(DString& out, int awareness, unsigned long long context, int dpi);

// A trace line: the texts joined with blanks (setSpaceSeparated), "\r\n" appended, "DPI> " in
// front.
void DpiTraceLine(DString& out, const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                  const char* t4 = nullptr, const char* t5 = nullptr, const char* t6 = nullptr);
// The full line written for a trace line: "[Korvane Trace]   " and the line.
void FullTraceLine(DString& out, const char* line);
// Appends fullLine and another "\r\n" to text; when text is then longer than limit bytes its
// first limit / 2 bytes are dropped.
void AppendToTraceText(DString& text, const char* fullLine, int limit);
