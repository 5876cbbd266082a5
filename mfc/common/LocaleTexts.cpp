/*
 * Holds the locale helpers shared by both builds, on top of the platform calls in LocaleSystem.
 * The separators are read once per process and also kept in UTF-8. Byte counts are scaled to k, MB
 * or GB, and numbers are grouped. Dates and times are joined with padding, and dates are written
 * and parsed in year/month/day form.
 */
#include "LocaleTexts.h"

#include "COleException.h"
#include "CopyText.h"
#include "LocaleSystem.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void CopySeparator(wchar_t* out, const wchar_t* text)
{
    // A null text gives an empty separator; a longer text is cut to kSize - 1 units.
    std::wcsncpy(out, text ? text : L"", LocaleSeparators::kSize - 1);
    out[LocaleSeparators::kSize - 1] = L'\0';
}

} // namespace

// Delegating to the fixed defaults first means any separator the system does not answer keeps ",",
// ":" or ".". buildUtf8 runs again after the read so the UTF-8 copies match.
LocaleSeparators::LocaleSeparators() : LocaleSeparators(L",", L":", L".")
{
    ReadUserSeparators(thousands, time, decimal, kSize);
    buildUtf8();
}

LocaleSeparators::LocaleSeparators(const wchar_t* thousandsText, const wchar_t* timeText, const wchar_t* decimalText)
{
    CopySeparator(thousands, thousandsText);
    CopySeparator(time, timeText);
    CopySeparator(decimal, decimalText);
    buildUtf8();
}

void LocaleSeparators::buildUtf8()
{
    thousandsUtf8.assignWide(thousands);
    timeUtf8.assignWide(time);
    decimalUtf8.assignWide(decimal);
}

const LocaleSeparators& UserLocaleSeparators()
{
    // Built on the first call; every later call shares the same object.
    static const LocaleSeparators separators;
    return separators;
}

void AppendSizeText(DString& out, int64 count, int64 unitSize, const LocaleSeparators& separators)
{
    static const char* const kUnits[] = {"k", "MB", "GB"};
    int64 value = count * unitSize;
    const char* unit = "";
    // A value of exactly 10000 is not divided. With 20,000,000: 19531 "k", then 19 "MB", then the
    // loop stops. The loop also ends after "GB", so larger values stay in GB.
    for (const char* next : kUnits) {
        if (value <= 10000)
            break;
        value /= 1024;
        unit = next;
    }
    out.appendGrouped(static_cast<long long>(value), separators.thousandsUtf8.str());
    out.append(' ');
    out.append(unit);
}

void AppendSizeText(DString& out, int64 count, int64 unitSize)
{
    AppendSizeText(out, count, unitSize, UserLocaleSeparators());
}

void CutAtDecimal(wchar_t* text, const wchar_t* decimal)
{
    if (!text || !decimal || !*decimal)
        return;
    if (wchar_t* at = std::wcsstr(text, decimal))
        *at = L'\0';
}

void FormatGroupedNumberUtf8(char* out, int outSize, int64 value)
{
    if (!out || outSize <= 0)
        return;
    wchar_t wide[128];
    // The number is formatted wide first, then converted to UTF-8 and copied into out within
    // outSize.
    FormatGroupedNumber(wide, 128, value);
    DString text;
    text.assignWide(wide);
    CopyText(out, text.str(), outSize);
}

void JoinDateAndTime(DWString& out, const wchar_t* date, const wchar_t* time)
{
    if (!date || !*date)
        return;
    const size_t timeLength = time ? std::wcslen(time) : 0;
    // 2 blanks before 10 units and 3 before 9 both end the time 12 units after the date.
    const wchar_t* gap = timeLength == 10 ? L"  " : timeLength == 9 ? L"   " : L" ";
    out = date;
    out.append(gap);
    out.append(time ? time : L"");
}

void SlashDateText(DString& out, const int64* time)
{
    // A null pointer reads as time 0; a time that cannot be converted gives "0/0/0".
    LocalDate date = ToLocalDate(time ? *time : 0);
    out.clear();
    out.append(date.year);
    out.append('/');
    out.append(date.month);
    out.append('/');
    out.append(date.day);
}

void ParseSlashDate(const char* text, int64* out)
{
    std::vector<std::string> pieces;
    std::string piece;
    const std::string all = text ? text : "";
    // i runs one past the end so that the last piece is flushed too. Empty or blank pieces are
    // dropped, so "a//b/c" still gives three pieces.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == '/') {
            if (piece.find_first_not_of(" \t\r\n\v\f") != std::string::npos)
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += all[i];
        }
    }
    // Any count other than three gives the current time rather than an error.
    if (pieces.size() != 3) {
        *out = CurrentTime64();
        return;
    }
    const int year = std::atoi(pieces[0].c_str());
    const int month = std::atoi(pieces[1].c_str());
    const int day = std::atoi(pieces[2].c_str());
    // atoi gives 0 for a piece that is not a number, so such pieces fail this range check.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        throw COleException(COleException::kFail);
    const int64 value = LocalMidnight(year, month, day);
    if (value == -1)
        throw COleException(COleException::kInvalidArgument);
    *out = value;
}
