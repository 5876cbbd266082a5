#pragma once
// When the viewer plug-in and the browser helper read the plug-in options. Neither writes them.
// - Start-up (the plug-in's handshake, the browser helper's first site): a record of its own
//   decides whether the debug log is opened for the rest of the process.
// - The plug-in's initialisation: the process-wide record gives the hit keys, which the commands
//   keep until the viewer restarts.
// - Before every hit-data fetch: the record is read again, so the policy, the trusted servers,
//   the server check, the security flags and the temporary hit file apply to the next document.

#include "DString.h"
#include "PluginOptions.h"

// The plug-in's process-wide record, holding the defaults until it is first read.
KrvHitlumePluginOptions& PluginOptions();

// Reads a record of its own; whether the debug log is to be opened.
bool ReadLoggingSwitch();
// Reads the process-wide record; its Next Hit and Previous Hit keys.
void ReadHitKeys(PluginHitKey& nextKey, PluginHitKey& prevKey);
// Reads the process-wide record again before a hit-data fetch and returns it.
const KrvHitlumePluginOptions& ReadOptionsForFetch();
// Reads options (the browser helper's fresh record per fetch).
void ReadOptionsForFetch(KrvHitlumePluginOptions& options);

// The temporary hit file the options name; their empty name means the default file.
void GetOptionsHitFilePath(const KrvHitlumePluginOptions& options, DString& path);

// Points every record read here at another key below HKEY_CURRENT_USER; null or blank restores
// the plug-in's key.
void SetPluginOptionsKeyPathForTesting(const char* path);
