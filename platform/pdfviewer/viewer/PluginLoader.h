#pragma once
// Loading plug-ins: the library, PlugInMain, set-up, handshake and init; and their unload.

#include "UniqueHandle.h"
#include "Viewer.h"

#include <string>

struct LoadedPlugin {
    enum class State { NotLoaded, Refused, Handshaken, Initialised, InitFailed, Unloaded };

    std::string fileName;                 // without its folder, for output
    UniqueModuleHandle module;
    _t_ExtensionID id;
    State state = State::NotLoaded;
    std::string extensionName;
    PIHandshakeRecord handshake{};
};

const char* PluginStateText(LoadedPlugin::State state);

// Loads the plug-ins the settings name (or every *.api of the plug-in folder, in name order),
// hands out the tables, handshakes and initialises them. Each step is an event line.
void LoadPlugins(Viewer& viewer);
// Calls the unload procedure of every plug-in that was handshaken and not yet unloaded; drops
// the notifications they left registered (each one a problem). The libraries stay loaded until
// the viewer ends.
void UnloadPlugins(Viewer& viewer);
