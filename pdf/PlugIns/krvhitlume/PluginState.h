#pragma once
// The plug-in's process-wide ties to the viewer: the extension identifier the viewer gave, the
// host window and module instance, and the version of each imported host function table.

#include "ViewerPluginInterface.h"

#include <windows.h>

struct PluginState {
    ExtensionID extensionId = nullptr;
    HWND hostWindow = nullptr;
    // Taken in DllMain, replaced by the one PlugInMain is given; loads the toolbar bitmaps.
    HINSTANCE moduleInstance = nullptr;
    ASUns32 coreVersion = 0;
    ASUns32 acroSupportVersion = 0;
};

PluginState& ThePluginState();
