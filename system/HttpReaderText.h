#pragma once
// The HTTP page reader's text rules, free of Windows calls: classes of statuses, the reader's
// error numbers and their descriptions, HTTP dates and the Content-Length value.

#include "DString.h"
#include "Types.h"

// Error numbers of the reader family beside HTTP statuses (400 and above) and Win32 codes.
enum : int32 {
    HttpErrorTimeLimit = 88001,
    // A transport met an authentication scheme it may not answer (no text of its own).
    HttpErrorAuthentication = 88003,
    HttpErrorInvalidUrl = 88004,
    HttpErrorCannotConnect = 88005,
    HttpErrorPageTooLarge = 88006,
    HttpErrorOutOfMemory = 88008,
};

// 301, 302, 303 or 307.
bool IsRedirectStatus(int32 code);
// 401, 403 or 407.
bool IsAccessDeniedStatus(int32 code);
// 401, 403, 407 or HttpErrorAuthentication.
bool IsAuthenticationStatus(int32 code);

// Appends the description of code as a reader's error text shows it after "code: " ("Not found
// (404): ", "Timeout (limit = 15000ms)", ...; timeLimitMs is the limit named by the time-limit
// text). True when the code is an HTTP status the reader takes as its status: 401, 403, 404, 407,
// 500 and the other codes above 200 and below 600.
bool AppendHttpErrorDescription(DString& out, int32 code, uint32 timeLimitMs);

// 1 to 12 for "Jan" to "Dec" (the first three characters, any case); -1 otherwise.
int32 MonthFromName(const char* text);

struct HttpDateFields {
    int32 year = 0;
    int32 month = 0;
    int32 day = 0;
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
};

// Reads "Wed, 21 Oct 2015 07:28:00 GMT" (the zone name optional and ignored; no zone conversion):
// the text split at " :,.\r\n\t", pieces 1 to 6 being day, month name, year, hour, minute and
// second. 0 when there are at least 7 pieces and day 1-31, month 1-12, year 1980-4000, hour 0-24,
// minute and second 0-59; otherwise -1 (out keeps what was parsed, all 0 with too few pieces).
int32 ParseHttpDateFields(HttpDateFields& out, const char* text);

// The value of a Content-Length header: a decimal number of 0 to 2147483647, white space around
// it allowed; -1 (unknown) for anything else, a null text included.
int32 ParseContentLength(const char* text);
