/*
 * Converts a proxy server text to a host and port and back, and a bypass list text to a list and
 * back, leaving tokenising and quoting to DStringList.
 */
#include "ProxySettingsText.h"

void ParseProxyServer(const char* text, DString& host, int32& port)
{
    host = text ? text : "";
    port = 80;
    // The last ':' is used, so "a:b:8080" gives host "a:b" and port 8080.
    const int64 colon = host.findLast(':');
    if (colon < 0)
        return;
    DString number(host.str() + colon + 1);
    port = number.toInt();
    host.truncate(colon);
}

void AppendProxyServer(DString& out, const char* host, int32 port)
{
    out << (host ? host : "") << ':' << port;
}

void SplitProxyBypassList(const char* text, DStringList& out)
{
    out.appendQuotedTokens(text, "; ,", '"', false);
}

void JoinProxyBypassList(const DStringList& items, DString& out)
{
    items.join(out, ';', '"');
}
