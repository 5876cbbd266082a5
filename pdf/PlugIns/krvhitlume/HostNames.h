#pragma once
// Server names of URLs and hosts, and the host comparisons of the highlighting policy: same
// server, same domain and IP-address texts. Case is ignored for ASCII letters only. A host that
// is empty or refused by IsAcceptableHost is the same server or domain as nothing, itself
// included.

#include "DString.h"

// Not empty, and no '%', '\', '/', '@', '?', '#', blank, control character or DEL: the text is
// the host that a request to it would reach.
bool IsAcceptableHost(const char* host);

// IsAcceptableHost, and no spelling that SetServerName would rewrite beyond letter case: no
// leading '.' or ':' and no '[' or ']'. A URL's host must pass it, or two texts that reach
// different servers could count as one.
bool IsAcceptableUrlHost(const char* host);

// out = the lower-case server name of urlOrHost: for a text with a '/', the host of the parsed
// Utilities::Url; otherwise the text after leading blanks, '.' and ':'. One leading '[' and one
// trailing ']' are removed (IPv6 literals). Empty when the name is refused (IsAcceptableHost)
// or the URL has none.
void SetServerName(DString& out, const char* urlOrHost);

// The server names of a and b are equal (and not empty).
bool IsSameServer(const char* a, const char* b);

// The same server, or both names (neither an IP address) have at least 3 labels (split at '.'
// and ':') and agree in their last 2 labels, or in their last 3 when a's last label is shorter
// than 3 characters (a country domain).
bool IsSameDomain(const char* a, const char* b);

// IPv4 ("0123456789.") or, with a ':', IPv6 (hexadecimal digits, ':' and '.') characters only,
// with at least one digit or hexadecimal letter.
bool IsIpAddressText(const char* host);
