/*
 * Thin wrappers that turn DRegistryKey's 0-on-success results into booleans and pass on the debug
 * log's on switch to the setup code.
 */
#include "SetupRegistry.h"

#include "DebugLog.h"

bool OpenRegistryKeyAnyView(DRegistryKey& key, HKEY root, const char* path)
{
    return key.open64(root, path) == 0 || key.open32(root, path) == 0;
}

bool OpenRegistryKeyForWrite(DRegistryKey& key, const char* path)
{
    return key.create(path) == 0;
}

bool WriteRegistryFlag(DRegistryKey& key, const char* name, bool value)
{
    return key.writeDword(name, static_cast<uint32>(value ? 1 : 0)) == 0;
}

bool IsLoggingOn()
{
    return IsDebugLogOn();
}
