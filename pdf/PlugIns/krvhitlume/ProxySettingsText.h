#pragma once
// The text forms of the proxy settings in the Internet Settings registry values: the server
// "host:port" (ProxyServer) and the list of hosts that bypass the proxy (ProxyOverride).

#include "DString.h"
#include "DStringList.h"
#include "Types.h"

// The text before the last ':' is the host, the number after it (read by the atoi rules) the
// port; a text without ':' is all host, with port 80. Both are replaced.
void ParseProxyServer(const char* text, DString& host, int32& port);
// Appends host, ':' and the port in decimal.
void AppendProxyServer(DString& out, const char* host, int32 port);

// Appends the hosts of a bypass list, separated by semicolons, commas or blanks, with '"' quoting
// (empty pieces dropped).
void SplitProxyBypassList(const char* text, DStringList& out);
// Appends the list joined by ';', quoting any item that holds ';' or '"' or is blank, so that
// SplitProxyBypassList gives back items free of blanks and commas (as host names are).
void JoinProxyBypassList(const DStringList& items, DString& out);
