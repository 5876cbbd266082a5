/*
 * Reads and writes the proxy values of an Internet Settings registry key, converting between their
 * text forms and CProxySettings fields through the ProxySettingsText helpers. A read changes only
 * the fields whose value exists; a write sets all three values.
 */
#include "ProxySettings.h"

#include "DRegistryKey.h"
#include "ProxySettingsText.h"

const char* const kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

int32 ReadProxySettings(CProxySettings& settings, HKEY root, const char* keyPath)
{
    DRegistryKey key;
    // If the key cannot be opened, -1 is returned before any field is touched.
    if (key.open(root, keyPath) != 0)
        return -1;
    uint32 enable = 0;
    if (key.readDword("ProxyEnable", &enable) == 0)
        settings.enabled = enable != 0;
    DString text;
    if (key.readString("ProxyOverride", text) == 0) {
        // Cleared only when ProxyOverride exists, since the split appends to the list.
        settings.bypassList.clear();
        SplitProxyBypassList(text.str(), settings.bypassList);
    }
    if (key.readString("ProxyServer", text) == 0)
        ParseProxyServer(text.str(), settings.host, settings.port);
    // Missing values do not count as failure.
    return 0;
}

int32 WriteProxySettings(const CProxySettings& settings, HKEY root, const char* keyPath)
{
    DRegistryKey key;
    if (key.openrw(root, keyPath) != 0)
        return -1;
    DString bypass;
    JoinProxyBypassList(settings.bypassList, bypass);
    DString server;
    AppendProxyServer(server, settings.host.str(), settings.port);
    // The writes stop at the first failure, so values written before it stay written.
    if (key.writeString("ProxyOverride", bypass.str()) != 0 ||
        key.writeDword("ProxyEnable", static_cast<uint32>(settings.enabled ? 1 : 0)) != 0 ||
        key.writeString("ProxyServer", server.str()) != 0)
        return -1;
    return 0;
}
