#pragma once
// The proxy settings of the Internet Settings registry key: whether the proxy is on (ProxyEnable),
// the hosts that bypass it (ProxyOverride) and the proxy server (ProxyServer, "host:port").

#include "DString.h"
#include "DStringList.h"
#include "Types.h"

#include <windows.h>

struct CProxySettings {
    bool enabled = false;
    DStringList bypassList;
    DString host;
    int32 port = 0;
};

// The current user's Internet Settings key, below HKEY_CURRENT_USER.
extern const char* const kInternetSettingsKey;

// Reads the settings from root\keyPath. Missing values leave their fields as they are; a
// ProxyServer text without ':' gives port 80. 0, or -1 (settings untouched) when the key cannot
// be opened.
int32 ReadProxySettings(CProxySettings& settings, HKEY root = HKEY_CURRENT_USER,
                        const char* keyPath = kInternetSettingsKey);
// Writes ProxyOverride (the list joined by ';'), ProxyEnable (1 or 0) and ProxyServer
// ("host:port") under root\keyPath, creating the key. 0, or -1 when a value cannot be written.
int32 WriteProxySettings(const CProxySettings& settings, HKEY root, const char* keyPath);
