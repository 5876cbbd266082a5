/*
 * Reads the plug-in options from the registry whenever asked. ReadLoggingSwitch fills a local
 * record, while ReadHitKeys and ReadOptionsForFetch refill one function-static record whose
 * reference callers keep. Before each read the record is pointed at the key path override, which
 * is empty unless a test has set one.
 */
#include "PluginOptionsLoading.h"

namespace {

// Empty for the plug-in's own key.
DString& KeyPathOverride()
{
    static DString path;
    return path;
}

void ReadFromRegistry(KrvHitlumePluginOptions& options)
{
    // Set on every read, so an override made between reads applies to the next one.
    options.setKeyPath(KeyPathOverride().str());
    options.Read();
}

} // namespace

KrvHitlumePluginOptions& PluginOptions()
{
    static KrvHitlumePluginOptions options;
    return options;
}

bool ReadLoggingSwitch()
{
    // A local record, so the process-wide one keeps its current values.
    KrvHitlumePluginOptions options;
    ReadFromRegistry(options);
    return options.EnableLogging;
}

void ReadHitKeys(PluginHitKey& nextKey, PluginHitKey& prevKey)
{
    KrvHitlumePluginOptions& options = PluginOptions();
    ReadFromRegistry(options);
    nextKey = options.NextHitKey;
    prevKey = options.PrevHitKey;
}

const KrvHitlumePluginOptions& ReadOptionsForFetch()
{
    KrvHitlumePluginOptions& options = PluginOptions();
    ReadFromRegistry(options);
    return options;
}

void ReadOptionsForFetch(KrvHitlumePluginOptions& options)
{
    ReadFromRegistry(options);
}

void GetOptionsHitFilePath(const KrvHitlumePluginOptions& options, DString& path)
{
    // An empty XmlTempFile selects the default temporary hit file.
    if (options.XmlTempFile.isEmpty())
        GetTempHitFilePath(path);
    else
        path = options.XmlTempFile;
}

void SetPluginOptionsKeyPathForTesting(const char* path)
{
    // Null is stored as empty, which selects the plug-in's own key.
    KeyPathOverride() = path != nullptr ? path : "";
}
