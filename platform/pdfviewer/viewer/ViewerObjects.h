#pragma once
// The objects behind the interface's opaque handles, as the stand-in viewer keeps them.

#include "PageSelection.h"
#include "ViewerPluginTypes.h"
#include "WordModel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct _t_ExtensionID {
    int number = 0;          // 1, 2, ... in load order
    std::string fileName;
};

struct _t_ASCallback {
    ExtensionID owner = nullptr;
    void* proc = nullptr;
};

// A procedure with its client data, as menu items, buttons and notifications hold them.
struct ProcSlot {
    void* proc = nullptr;
    void* clientData = nullptr;
    ExtensionID owner = nullptr;
};

struct _t_AVMenubar {};

struct _t_AVMenu {
    std::string name;
    std::vector<AVMenuItem> items;
    int acquired = 0;
};

struct _t_AVMenuItem {
    std::string title;
    std::string name;
    char shortcut = 0;
    ASUns16 modifiers = 0;
    bool icon = false;
    ExtensionID owner = nullptr;
    ProcSlot execute;
    ProcSlot computeEnabled;
    AVMenu menu = nullptr;
};

struct _t_AVToolButton {
    std::string name;
    bool icon = false;
    bool pulldown = false;
    bool label = false;
    std::string helpText;
    ASInt16 external = 0;
    ProcSlot execute;
    ProcSlot computeEnabled;
    AVToolBar toolBar = nullptr;
};

struct _t_AVToolBar {
    std::string name;
    std::string title;
    std::vector<AVToolButton> buttons;
};

// A toolbar position as registered (the window name copied).
struct ToolBarPlacement {
    bool external = false;
    AVToolBarPosition record{};
    std::string windowName;
};

struct _t_ASFile {
    std::string url;
};

struct _t_PDPage {
    PDDoc doc = nullptr;
    int number = 0;
    int references = 0;
};

struct _t_PDTextSelect {
    PDDoc doc = nullptr;
    int page = 0;
    PageSelection selection;
};

struct _t_PDDoc {
    AVDoc view = nullptr;
    _t_ASFile file;
    std::map<int, std::unique_ptr<_t_PDPage>> pages;   // acquired pages by number
};

struct _t_AVPageView {
    AVDoc doc = nullptr;
    int page = 0;
    int scroll = 0;
};

struct AVBaseDocument {
    int number = 0;          // 1, 2, ... in open order
    WordModel model;
    _t_PDDoc pdDoc;
    _t_AVPageView pageView;
    std::unique_ptr<_t_PDTextSelect> selection;   // the document's selection, owned
    bool highlight = false;
    int selectionsShown = 0;
};
