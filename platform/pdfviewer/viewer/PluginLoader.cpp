/*
 * Finds the plug-in libraries and starts each one in turn: load the library, call PlugInMain, call
 * the set-up procedure, then the handshake, each inside GuardedCall so an escaped error only
 * refuses that plug-in. Every step writes an event or problem line, and the result is recorded in
 * LoadedPlugin::state. Plug-ins that reach Handshaken then go through export, register and init in
 * three whole passes. UnloadPlugins later calls unload for plug-ins in Initialised or InitFailed
 * and removes any notifications they still own.
 */
#include "PluginLoader.h"

#include "DString.h"
#include "DWString.h"
#include "FolderFileSearch.h"
#include "GuardedCall.h"
#include "HostTables.h"
#include "ScriptText.h"

#include <algorithm>

namespace {

// Cuts at the last slash or backslash, e.g. "a\b/c.api" gives "c.api"; a path with neither comes
// back whole.
std::string FileNameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// GetModuleFileNameW returns the full buffer length when it truncates, so the buffer doubles until
// the result is shorter than it. An empty string comes back on failure or when the path has no
// separator.
std::string ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string utf8 = DString(path.c_str()).str();
    const size_t cut = utf8.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : utf8.substr(0, cut);
}

std::vector<std::string> PluginPaths(const ViewerSettings& settings)
{
    if (!settings.pluginPaths.empty())
        return settings.pluginPaths;
    std::string folder = settings.pluginFolder;
    if (folder.empty())
        folder = ProgramFolder() + "\\plug_ins";
    CFolderFileSearch search;
    search.addFolder(folder.c_str());
    search.addPattern(L"*.api");
    search.findFiles();
    std::vector<std::string> paths;
    for (int32 i = 0; i < search.foundFiles().count(); ++i)
        paths.push_back(DString(search.foundFiles().item(i)).str());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR needs a fully qualified path, so the path is resolved first.
// The first GetFullPathNameW call returns the needed size including the terminator, and the second
// fills a buffer of that size; a length at or above size means the result did not fit.
HMODULE LoadPluginLibrary(const std::string& path)
{
    const DWString wide(path.c_str());
    const DWORD size = GetFullPathNameW(wide.str(), 0, nullptr, nullptr);
    if (size == 0)
        return nullptr;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.str(), size, &full[0], nullptr);
    if (length == 0 || length >= size)
        return nullptr;
    full.resize(length);
    return LoadLibraryExW(full.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

// Library, PlugInMain, set-up and handshake; true when the plug-in is handshaken.
bool StartPlugin(Viewer& viewer, LoadedPlugin& plugin, const std::string& path)
{
    // Returns false at the first step that fails. LoadPlugins then sets the state to NotLoaded or
    // Refused from whether module was set.
    const std::string& name = plugin.fileName;
    plugin.module.reset(LoadPluginLibrary(path));
    if (!plugin.module) {
        viewer.problem("plug-in " + name + " not loaded: error " + std::to_string(GetLastError()));
        return false;
    }
    auto main = reinterpret_cast<PlugInMainProc>(
        reinterpret_cast<void*>(GetProcAddress(plugin.module.get(), "PlugInMain")));
    if (main == nullptr) {
        viewer.problem("plug-in " + name + " has no PlugInMain");
        return false;
    }
    // The id becomes an Extension handle only once PlugInMain exists, before any plug-in code
    // runs, so a plug-in refused later still has a registered id.
    viewer.addHandle(&plugin.id, HandleKind::Extension);

    ASUns32 answer = 0;
    PISetupProc setup = nullptr;
    PIWindowsData windowsData{nullptr, plugin.module.get()};
    bool accepted = false;
    // If an error escapes PlugInMain, GuardedCall returns early and accepted stays false, so the
    // plug-in is refused.
    GuardedCall("PlugInMain", [&] {
        accepted = main(viewer.settings.offeredHandshake, &answer, &setup, &windowsData) != 0;
    });
    viewer.event("plug-in " + name + ": PlugInMain offered "
                 + HexText(viewer.settings.offeredHandshake) + " answered " + HexText(answer)
                 + (accepted ? "" : " and refused"));
    // Both an accepting result and a set-up procedure are needed; either alone ends the start.
    if (!accepted || setup == nullptr)
        return false;

    // The set-up record carries its size, the version the plug-in answered, its id and the Core
    // table, the only table handed over directly.
    PISetupRecord setupRecord{};
    setupRecord.size = sizeof setupRecord;
    setupRecord.version = answer;
    setupRecord.extensionId = &plugin.id;
    setupRecord.coreTable = CoreHostTable();
    bool setUp = false;
    GuardedCall("the set-up procedure", [&] { setUp = setup(answer, &setupRecord) != 0; });
    ASCallback handshake = setupRecord.handshakeCallback;
    // The handshake procedure is called only through a live Callback handle, so a garbage or stale
    // value from set-up is refused instead of being called.
    if (!setUp || !viewer.isLive(handshake, HandleKind::Callback)) {
        viewer.event("plug-in " + name + ": set-up refused");
        return false;
    }

    PIHandshakeRecord& record = plugin.handshake;
    record.size = sizeof record;
    record.handshakeVersion = answer;
    bool shaken = false;
    GuardedCall("the handshake", [&] {
        // The handshake fills plugin.handshake, whose callbacks the later export, register, init
        // and unload steps use.
        shaken = reinterpret_cast<PIHandshakeProc>(handshake->proc)(answer, &record) != 0;
    });
    // Only the init callback is required here; the other steps may be null, which CallPluginStep
    // treats as success.
    if (!shaken || !viewer.isLive(record.initCallback, HandleKind::Callback)) {
        viewer.event("plug-in " + name + ": handshake refused");
        return false;
    }
    // An extension name that atomText cannot resolve is stored as empty, and the dump then leaves
    // out its name column.
    const char* extension = viewer.atomText(record.extensionName);
    plugin.extensionName = extension != nullptr ? extension : "";
    viewer.event("plug-in " + name + ": handshake as " + QuoteText(plugin.extensionName));
    return true;
}

// Null step: true, since the step is optional. A value that is not a live Callback: a problem line
// and false. An error escaping the call: false, through GuardedCall.
bool CallPluginStep(Viewer& viewer, ASCallback step, const char* what)
{
    if (step == nullptr)
        return true;
    if (!viewer.isLive(step, HandleKind::Callback)) {
        viewer.problem(std::string(what) + " is not a callback");
        return false;
    }
    bool result = false;
    GuardedCall(what, [&] { result = reinterpret_cast<PIInitProc>(step->proc)() != 0; });
    return result;
}

}  // namespace

const char* PluginStateText(LoadedPlugin::State state)
{
    switch (state) {
    case LoadedPlugin::State::NotLoaded: return "not loaded";
    case LoadedPlugin::State::Refused: return "refused";
    case LoadedPlugin::State::Handshaken: return "handshaken";
    case LoadedPlugin::State::Initialised: return "initialised";
    case LoadedPlugin::State::InitFailed: return "init failed";
    case LoadedPlugin::State::Unloaded: return "unloaded";
    }
    return "?";
}

// Starts every plug-in in path order, then runs export, register and init over the Handshaken ones
// in separate passes.
void LoadPlugins(Viewer& viewer)
{
    for (const std::string& path : PluginPaths(viewer.settings)) {
        viewer.plugins.push_back(std::make_unique<LoadedPlugin>());
        LoadedPlugin& plugin = *viewer.plugins.back();
        plugin.fileName = FileNameOf(path);
        // The id number is the 1-based position in viewer.plugins, as the dump prints it.
        plugin.id.number = static_cast<int>(viewer.plugins.size());
        plugin.id.fileName = plugin.fileName;
        if (!StartPlugin(viewer, plugin, path)) {
            // A library that loaded but failed a later step, including one with no PlugInMain,
            // counts as Refused; a library that never loaded counts as NotLoaded.
            plugin.state = plugin.module ? LoadedPlugin::State::Refused
                                         : LoadedPlugin::State::NotLoaded;
            continue;
        }
        plugin.state = LoadedPlugin::State::Handshaken;
    }
    if (viewer.plugins.empty())
        viewer.event("no plug-ins");
    // As the viewer does: every plug-in exports, then registers, then initialises.
    for (auto& plugin : viewer.plugins) {
        // The results of export and register are not checked: a plug-in whose register step fails
        // still goes on to init.
        if (plugin->state == LoadedPlugin::State::Handshaken)
            CallPluginStep(viewer, plugin->handshake.exportTablesCallback, "export tables");
    }
    for (auto& plugin : viewer.plugins) {
        if (plugin->state == LoadedPlugin::State::Handshaken)
            CallPluginStep(viewer, plugin->handshake.registerCallback, "register");
    }
    for (auto& plugin : viewer.plugins) {
        if (plugin->state != LoadedPlugin::State::Handshaken)
            continue;
        // Only the init result decides between Initialised and InitFailed.
        const bool initialised = CallPluginStep(viewer, plugin->handshake.initCallback, "init");
        plugin->state = initialised ? LoadedPlugin::State::Initialised
                                    : LoadedPlugin::State::InitFailed;
        viewer.event("plug-in " + plugin->fileName + ": "
                     + PluginStateText(plugin->state));
    }
}

// Only plug-ins in Initialised or InitFailed are unloaded, so plug-ins that were refused or never
// loaded are left alone.
void UnloadPlugins(Viewer& viewer)
{
    for (auto& plugin : viewer.plugins) {
        if (plugin->state != LoadedPlugin::State::Initialised
            && plugin->state != LoadedPlugin::State::InitFailed)
            continue;
        const bool unloaded = CallPluginStep(viewer, plugin->handshake.unloadCallback, "unload");
        // The state becomes Unloaded even when unload returns false, so a second "unload" skips
        // this plug-in.
        plugin->state = LoadedPlugin::State::Unloaded;
        viewer.event("plug-in " + plugin->fileName + ": unloaded"
                     + (unloaded ? "" : " (unload returned false)"));
        auto& list = viewer.notifications;
        // Uses erase-while-iterating: erase returns the next element, and the iterator moves
        // forward only past entries this plug-in does not own.
        for (auto r = list.begin(); r != list.end();) {
            if (r->slot.owner != &plugin->id) {
                ++r;
                continue;
            }
            viewer.problem("notification " + std::to_string(r->selector) + " left registered by "
                           + plugin->fileName);
            r = list.erase(r);
        }
    }
}
