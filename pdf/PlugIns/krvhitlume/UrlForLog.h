#pragma once
// URLs written into log lines: user information (often a password) never reaches a log.

#include "DString.h"

// Appends text with the user information of every URL in it replaced by "********"
// ("http://user:pw@host/p" -> "http://********@host/p"), so that a text holding several URLs
// (a document URL with "#xml=" and a hit-file URL, a hand-off table line) is masked whole. An
// authority starts after a ':' and two slashes or backslashes and runs to the first '/', '?' or
// '#', across line breaks as DUrl::split reads it; everything in it up to its last '@' (or its
// last "%40", which URL parsing decodes to '@') is masked, also when the URL is malformed.
// Every "://" starts an authority, also one that stands inside an earlier one. Texts without
// such an authority are appended unchanged; null appends nothing. This is the one writer of URLs
// into log lines.
void AppendUrlForLog(DString& out, const char* url);

// Appends HTTP header lines ("Name: value", separated by CR LF or LF) with the values of Cookie,
// Set-Cookie, Authorization and Proxy-Authorization replaced by "********" (names compared
// ignoring case); other lines are appended unchanged.
void AppendHeadersForLog(DString& out, const char* headers);
