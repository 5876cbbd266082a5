#pragma once
// URLs written into log lines: user information (often a password) never reaches a log.

#include "DString.h"

// Appends url with the user information of its authority replaced by "********"
// ("http://user:pw@host/p" -> "http://********@host/p"). The authority runs from "://" to the
// first '/', '?' or '#'; everything in it up to its last '@' is masked, also when the URL is
// malformed. Texts without such an '@' are appended unchanged; null appends nothing.
void AppendUrlForLog(DString& out, const char* url);

// Appends HTTP header lines ("Name: value", separated by CR LF or LF) with the values of Cookie,
// Set-Cookie, Authorization and Proxy-Authorization replaced by "********" (names compared
// ignoring case); other lines are appended unchanged.
void AppendHeadersForLog(DString& out, const char* headers);
