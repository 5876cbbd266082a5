#pragma once
// The stand-in viewer's state: settings and switches, core services, application objects,
// documents and loaded plug-ins. One viewer runs at a time; the host functions reach it through
// Viewer::current().

#include "ViewerObjects.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

struct LoadedPlugin;

// Compares std::string with const char* without building a string (safe before a raise).
struct TextLess {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return a < b; }
    bool operator()(const std::string& a, const char* b) const { return a.compare(b) < 0; }
    bool operator()(const char* a, const std::string& b) const { return b.compare(a) > 0; }
};

enum class FaultMode { None, Raise, Null };

struct ViewerSettings {
    ASUns32 offeredHandshake = kPIHandshakeVersion;
    ASUns16 major = 11;
    ASUns16 minor = 0;
    std::set<std::string> missingTables;              // ASExtensionMgrGetHFT answers null
    std::map<std::string, ASUns32> reportedVersions;  // what ASGetHostTableVersion answers
    std::vector<std::string> pluginPaths;             // empty: every *.api in pluginFolder
    std::string pluginFolder;                         // empty: "plug_ins" beside the program
    std::map<std::string, FaultMode, TextLess> faults;  // host function name -> fault
    std::string currentUserKey;   // non-empty: HKEY_CURRENT_USER is HKCU\<this> while plug-ins run
};

enum class HandleKind { Extension, Callback, Menubar, Menu, MenuItem, ToolBar, ToolButton,
                        Document, PDDoc, PageView, Page, File, TextSelect };

class Viewer {
public:
    Viewer(const ViewerSettings& settings, std::ostream& out);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    static Viewer& current();

    // Output: an event line of the command being run, and a problem (also kept for dump).
    void event(const std::string& text);
    void problem(const std::string& text);

    // Handles given out and not yet taken back. Lookups build no strings.
    void addHandle(const void* handle, HandleKind kind) { handles_[handle] = kind; }
    void dropHandle(const void* handle) { handles_.erase(handle); }
    bool isLive(const void* handle, HandleKind kind) const;

    // The fault injected for a host function (settings.faults); builds no string.
    FaultMode faultFor(const char* function) const;

    // Core services.
    ASAtom atomFor(const char* text);
    const char* atomText(ASAtom atom) const;   // null for an unknown atom
    ASAtom findAtom(const char* text) const;   // ASAtomNull when not made yet
    AVMenu findMenu(const char* name) const;
    AVToolBar findToolBar(const char* name) const;

    // Application.
    void fireDocOpened(AVDoc doc);
    void fireDocClosing(AVDoc doc);
    void firePageViewChanged(AVPageView pageView, ASInt16 how);
    // Shows another page (notification 14 with how = 2); nothing when it is shown already.
    void goToPage(AVDoc doc, int page);
    AVDoc openDocument(const std::string& url, WordModel model);
    void closeDocument(AVDoc doc);
    // The enabled state of a menu item or button: its compute-enabled procedure, true without.
    bool isEnabled(const ProcSlot& slot, const std::string& what);
    void execute(const ProcSlot& slot, const std::string& what);

    // Plug-ins.
    bool pluginsLoaded() const { return pluginsLoaded_; }
    void loadPlugins();
    void unloadPlugins();

    ViewerSettings settings;
    std::ostream& out;

    // Core.
    std::vector<std::string> atomNames;                    // atom n is atomNames[n - 1]
    std::map<std::string, ASAtom, TextLess> atoms;
    std::vector<std::unique_ptr<_t_ASCallback>> callbacks;
    ASExceptionFrame* frameTop = nullptr;
    ASErrorCode lastError = kASErrNone;
    int raises = 0;
    std::map<void*, std::size_t> blocks;                   // ASmalloc blocks not freed

    // Application and user interface.
    _t_AVMenubar menubar;
    std::vector<std::unique_ptr<_t_AVMenu>> menus;
    std::vector<std::unique_ptr<_t_AVMenuItem>> menuItems;
    std::vector<std::unique_ptr<_t_AVToolBar>> toolBars;
    std::vector<std::unique_ptr<_t_AVToolButton>> toolButtons;
    std::map<std::string, ToolBarPlacement> toolBarPlacements;
    std::vector<std::string> alerts;
    struct Registration {
        ASUns32 selector;
        ProcSlot slot;
    };
    std::vector<Registration> notifications;

    // Documents, in open order; the active one is the last opened that is still open.
    std::vector<std::unique_ptr<AVBaseDocument>> documents;
    std::vector<std::unique_ptr<_t_PDTextSelect>> looseSelections;   // made, not handed over
    AVDoc activeDocument() const { return documents.empty() ? nullptr : documents.back().get(); }

    std::vector<std::unique_ptr<LoadedPlugin>> plugins;
    std::vector<std::string> problems;

    // Objects taken back while a caller may still hold them (freed with the viewer).
    std::vector<std::shared_ptr<void>> graveyard;

private:
    void notify(ASUns32 selector, const std::string& what,
                const std::function<void(const ProcSlot&)>& call);

    std::map<const void*, HandleKind> handles_;
    int nextDocumentNumber_ = 1;
    bool pluginsLoaded_ = false;
    bool currentUserOverridden_ = false;
};
