/*
 * Classifies HTTP status codes, appends descriptions of error codes, and parses HTTP date texts
 * and Content-Length values for the page reader. Each function depends only on its arguments and
 * writes only to its output string or fields.
 */
#include "HttpReaderText.h"

#include "DStringList.h"
#include "TextCompare.h"

#include <cstdlib>

bool IsRedirectStatus(int32 code)
{
    // Only these four codes are followed; any other 3xx status ends the fetch.
    return code == 301 || code == 302 || code == 303 || code == 307;
}

bool IsAccessDeniedStatus(int32 code)
{
    return code == 401 || code == 403 || code == 407;
}

bool IsAuthenticationStatus(int32 code)
{
    return IsAccessDeniedStatus(code) || code == HttpErrorAuthentication;
}

// true means code is an HTTP status, which SetError then copies to httpStatus. E.g. 502 appends
// "Could not connect to server" and returns true, while HttpErrorTimeLimit returns false.
bool AppendHttpErrorDescription(DString& out, int32 code, uint32 timeLimitMs)
{
    if (IsAccessDeniedStatus(code)) {
        out << "Access denied (" << code << "): ";
        return true;
    }
    switch (code) {
    case 404:
        out << "Not found (404): ";
        return true;
    case 500:
        out << "Internal Server Error on web server (500)";
        return true;
    case HttpErrorTimeLimit:
        out << "Timeout (limit = ";
        out.append(timeLimitMs);
        out << "ms)";
        return false;
    case HttpErrorInvalidUrl:
        out << "Invalid URL ";
        return false;
    case HttpErrorCannotConnect:
        out << "Unable to connect to server";
        return false;
    case HttpErrorPageTooLarge:
        out << "Size exceeds specified page size limit";
        return false;
    case HttpErrorOutOfMemory:
        out << "Out of memory accessing page";
        return false;
    default:
        out << "Could not connect to server";
        return code > 200 && code < 600;
    }
}

int32 MonthFromName(const char* text)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!text)
        return -1;
    // Compares the first three characters without case, so "JUNE" gives 6.
    for (int32 i = 0; i < 12; ++i)
        if (EqualNoCase(text, names[i], 3))
            return i + 1;
    return -1;
}

int32 ParseHttpDateFields(HttpDateFields& out, const char* text)
{
    out = HttpDateFields();
    DStringList pieces;
    pieces.appendTokens(text, " :,.\r\n\t", false);
    if (pieces.count() < 7)
        return -1;
    // Token 0, the weekday, is ignored; tokens 1 to 6 must be day, month name, year, hour, minute
    // and second. A form with the month name in token 1 fails, since atoi of a name gives day 0.
    out.day = std::atoi(pieces.item(1));
    out.month = MonthFromName(pieces.item(2));
    out.year = std::atoi(pieces.item(3));
    out.hour = std::atoi(pieces.item(4));
    out.minute = std::atoi(pieces.item(5));
    out.second = std::atoi(pieces.item(6));
    const bool valid = out.day >= 1 && out.day <= 31 && out.month >= 1 && out.month <= 12 && out.year >= 1980 &&
                       out.year <= 4000 && out.hour >= 0 && out.hour <= 24 && out.minute >= 0 && out.minute <= 59 &&
                       out.second >= 0 && out.second <= 59;
    return valid ? 0 : -1;
}

int32 ParseContentLength(const char* text)
{
    if (!text)
        return -1;
    while (IsWhiteSpace(*text))
        ++text;
    if (*text < '0' || *text > '9')
        return -1;
    int64 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > 0x7FFFFFFF)
            return -1;
    }
    while (IsWhiteSpace(*text))
        ++text;
    // Whitespace around the digits is allowed, anything else is not: "  1500 " gives 1500, while
    // "+5", "12 34" and values above 2147483647 give -1.
    return *text == 0 ? static_cast<int32>(value) : -1;
}
