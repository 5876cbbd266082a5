// AcroView's application side: version, notifications, menus, toolbars, buttons and alerts.
#include "HostFunctions.h"

#include "ScriptText.h"

#include <algorithm>

namespace {

// A procedure slot from a callback (none clears it).
ProcSlot SlotOf(ASCallback proc, void* clientData)
{
    // Copies the procedure and owner out of the callback record instead of keeping the callback
    // handle, so the slot never refers to the handle itself. With no callback, the slot stays
    // default-constructed.
    ProcSlot slot;
    if (proc != nullptr) {
        slot.proc = proc->proc;
        slot.owner = proc->owner;
        slot.clientData = clientData;
    }
    return slot;
}

// The setters take null to clear a slot. Anything else must be a live Callback handle.
bool IsCallbackOrNull(ASCallback proc)
{
    return proc == nullptr || Viewer::current().isLive(proc, HandleKind::Callback);
}

// Removes every occurrence of the item from the menu it is attached to and marks it unattached. An
// item that is already unattached is left alone.
void DetachMenuItem(AVMenuItem item)
{
    if (item->menu == nullptr)
        return;
    auto& items = item->menu->items;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    item->menu = nullptr;
}

// Works like DetachMenuItem, for a tool button and its toolbar.
void DetachToolButton(AVToolButton button)
{
    if (button->toolBar == nullptr)
        return;
    auto& buttons = button->toolBar->buttons;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
    button->toolBar = nullptr;
}

}  // namespace

// Reports the version held in the viewer's settings. Both outputs are required.
void Host_AVAppGetVersion(ASUns16* major, ASUns16* minor)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(major != nullptr && minor != nullptr, kASErrBadParameter);
    *major = Viewer::current().settings.major;
    *minor = Viewer::current().settings.minor;
}

void Host_AVAppRegisterNotification(ASUns32 selector, ExtensionID owner, ASCallback proc,
                                    void* clientData)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    // Only a live callback is accepted here, unlike the slot setters, which also take null.
    HOST_REQUIRE(proc != nullptr && viewer.isLive(proc, HandleKind::Callback), kASErrBadHandle);
    ProcSlot slot = SlotOf(proc, clientData);
    // The owner passed here replaces the one copied from the callback, so unregistering must name
    // the same owner. Registering the same values twice lists them twice.
    slot.owner = owner;
    viewer.notifications.push_back({selector, slot});
}

void Host_AVAppUnregisterNotification(ASUns32 selector, ExtensionID owner, ASCallback proc,
                                      void* clientData)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(proc != nullptr && viewer.isLive(proc, HandleKind::Callback), kASErrBadHandle);
    auto& list = viewer.notifications;
    // A registration matches only when selector, owner, procedure and client data all agree. Only
    // the first match is removed, so a doubled registration needs two calls.
    auto found = std::find_if(list.begin(), list.end(), [&](const Viewer::Registration& r) {
        return r.selector == selector && r.slot.owner == owner && r.slot.proc == proc->proc
               && r.slot.clientData == clientData;
    });
    // An unmatched unregister is logged as a problem and otherwise ignored, not raised.
    if (found == list.end()) {
        viewer.problem("notification " + std::to_string(selector)
                       + " unregistered but not registered");
        return;
    }
    list.erase(found);
}

AVMenubar Host_AVAppGetMenubar()
{
    HOST_FAULT_POINT(nullptr);
    // There is one menubar, owned by the viewer. Acquiring a menu checks the handle against its
    // address.
    return &Viewer::current().menubar;
}

AVMenu Host_AVMenubarAcquireMenuByName(AVMenubar menubar, const char* name)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(menubar == &viewer.menubar, kASErrBadHandle);
    HOST_REQUIRE(name != nullptr, kASErrBadParameter);
    AVMenu menu = viewer.findMenu(name);
    // Only a found menu is counted. An unknown name returns null and leaves nothing to release.
    if (menu != nullptr)
        ++menu->acquired;
    return menu;
}

void Host_AVMenuRelease(AVMenu menu)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(menu, HandleKind::Menu), kASErrBadHandle);
    // At zero, the release is logged instead of wrapping the counter.
    if (menu->acquired == 0) {
        viewer.problem("menu " + QuoteText(menu->name) + " released more often than acquired");
        return;
    }
    --menu->acquired;
}

AVMenuItem Host_AVMenuItemNew(const char* title, const char* name, AVMenu submenu,
                              ASBool longMenusOnly, char shortcut, ASUns16 modifiers, AVIcon icon,
                              ExtensionID owner)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(title != nullptr && name != nullptr, kASErrBadParameter);
    HOST_REQUIRE(submenu == nullptr || viewer.isLive(submenu, HandleKind::Menu), kASErrBadHandle);
    (void)longMenusOnly;
    // The viewer owns the item, and it belongs to no menu until AVMenuAddMenuItem attaches it.
    viewer.menuItems.push_back(std::make_unique<_t_AVMenuItem>());
    AVMenuItem item = viewer.menuItems.back().get();
    item->title = title;
    item->name = name;
    item->shortcut = shortcut;
    item->modifiers = modifiers;
    // Only whether an icon was given is kept.
    item->icon = icon != nullptr;
    item->owner = owner;
    viewer.addHandle(item, HandleKind::MenuItem);
    return item;
}

void Host_AVMenuItemSetExecuteProc(AVMenuItem item, ASCallback proc, void* clientData)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(item, HandleKind::MenuItem), kASErrBadHandle);
    HOST_REQUIRE(IsCallbackOrNull(proc), kASErrBadHandle);
    item->execute = SlotOf(proc, clientData);
}

void Host_AVMenuItemSetComputeEnabledProc(AVMenuItem item, ASCallback proc, void* clientData)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(item, HandleKind::MenuItem), kASErrBadHandle);
    HOST_REQUIRE(IsCallbackOrNull(proc), kASErrBadHandle);
    item->computeEnabled = SlotOf(proc, clientData);
}

void Host_AVMenuAddMenuItem(AVMenu menu, AVMenuItem item, ASInt32 position)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(menu, HandleKind::Menu), kASErrBadHandle);
    HOST_REQUIRE(viewer.isLive(item, HandleKind::MenuItem), kASErrBadHandle);
    // Detaching first lets an item move between menus or within one menu. It also means the clamp
    // below counts the menu without this item.
    DetachMenuItem(item);
    // Negative positions go to the front and positions past the end go to the end. With three
    // items, -1 inserts at 0 and 10 inserts at 3.
    const std::size_t at = std::min<std::size_t>(menu->items.size(), std::max(0, position));
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), item);
    item->menu = menu;
}

void Host_AVMenuItemRemove(AVMenuItem item)
{
    HOST_FAULT_POINT_VOID();
    // Removal only detaches: the item stays a live handle owned by the viewer and can be added
    // again.
    HOST_REQUIRE(Viewer::current().isLive(item, HandleKind::MenuItem), kASErrBadHandle);
    DetachMenuItem(item);
}

AVToolBar Host_AVAppGetToolBarByName(const char* name)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(name != nullptr, kASErrBadParameter);
    return Viewer::current().findToolBar(name);
}

AVToolBar Host_AVToolBarNew(const char* name, const char* title)
{
    HOST_FAULT_POINT(nullptr);
    HOST_REQUIRE(name != nullptr && title != nullptr, kASErrBadParameter);
    Viewer& viewer = Viewer::current();
    // Each call creates a new viewer-owned toolbar, whatever toolbars already carry the name.
    viewer.toolBars.push_back(std::make_unique<_t_AVToolBar>());
    AVToolBar toolBar = viewer.toolBars.back().get();
    toolBar->name = name;
    toolBar->title = title;
    viewer.addHandle(toolBar, HandleKind::ToolBar);
    return toolBar;
}

void Host_AVAppRegisterToolBarPosition(const char* toolBarName, ASBool external,
                                       AVToolBarPosition* position)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(toolBarName != nullptr && position != nullptr, kASErrBadParameter);
    // The size field must equal this build's AVToolBarPosition size, because the whole record is
    // copied.
    HOST_REQUIRE(position->size == sizeof(AVToolBarPosition), kASErrBadParameter);
    ToolBarPlacement placement;
    placement.external = external != 0;
    placement.record = *position;
    // The window name is copied into the placement and the record's pointer is cleared, so nothing
    // points into the caller's memory after the call returns.
    if (position->windowName != nullptr)
        placement.windowName = position->windowName;
    placement.record.windowName = nullptr;
    // Placements are keyed by toolbar name, and a later registration replaces an earlier one.
    Viewer::current().toolBarPlacements[toolBarName] = placement;
}

AVToolButton Host_AVToolButtonNew(ASAtom name, AVIcon icon, ASBool pulldown, ASBool isLabel)
{
    HOST_FAULT_POINT(nullptr);
    Viewer& viewer = Viewer::current();
    // The atom must resolve to text, and that text becomes the button's name.
    const char* text = viewer.atomText(name);
    HOST_REQUIRE(text != nullptr, kASErrBadParameter);
    viewer.toolButtons.push_back(std::make_unique<_t_AVToolButton>());
    AVToolButton button = viewer.toolButtons.back().get();
    button->name = text;
    button->icon = icon != nullptr;
    button->pulldown = pulldown != 0;
    button->label = isLabel != 0;
    viewer.addHandle(button, HandleKind::ToolButton);
    return button;
}

void Host_AVToolButtonSetHelpText(AVToolButton button, const char* text)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    HOST_REQUIRE(text != nullptr, kASErrBadParameter);
    button->helpText = text;
}

void Host_AVToolButtonSetExternal(AVToolButton button, ASInt16 flags)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    button->external = flags;
}

void Host_AVToolButtonSetExecuteProc(AVToolButton button, ASCallback proc, void* clientData)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    HOST_REQUIRE(IsCallbackOrNull(proc), kASErrBadHandle);
    button->execute = SlotOf(proc, clientData);
}

void Host_AVToolButtonSetComputeEnabledProc(AVToolButton button, ASCallback proc,
                                            void* clientData)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(Viewer::current().isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    HOST_REQUIRE(IsCallbackOrNull(proc), kASErrBadHandle);
    button->computeEnabled = SlotOf(proc, clientData);
}

void Host_AVToolBarAddButton(AVToolBar toolBar, AVToolButton button, ASBool before,
                             AVToolButton reference)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(toolBar, HandleKind::ToolBar), kASErrBadHandle);
    HOST_REQUIRE(viewer.isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    HOST_REQUIRE(reference == nullptr || viewer.isLive(reference, HandleKind::ToolButton),
                 kASErrBadHandle);
    // Detaching first keeps a button on only one toolbar, and only once.
    DetachToolButton(button);
    auto& buttons = toolBar->buttons;
    // With no reference, before puts the button first and otherwise last. With a reference on this
    // toolbar, before inserts in front of it and otherwise just after it. A reference that is not
    // on this toolbar leaves find at the end, so the button goes last either way.
    auto at = std::find(buttons.begin(), buttons.end(), reference);
    if (reference == nullptr)
        at = before ? buttons.begin() : buttons.end();
    else if (at != buttons.end() && !before)
        ++at;
    buttons.insert(at, button);
    button->toolBar = toolBar;
}

void Host_AVToolButtonDestroy(AVToolButton button)
{
    HOST_FAULT_POINT_VOID();
    Viewer& viewer = Viewer::current();
    HOST_REQUIRE(viewer.isLive(button, HandleKind::ToolButton), kASErrBadHandle);
    // The handle is dropped so later calls reject the button. The object moves to the graveyard,
    // so the pointer still refers to live memory.
    DetachToolButton(button);
    viewer.dropHandle(button);
    for (auto& owned : viewer.toolButtons) {
        if (owned.get() == button)
            viewer.graveyard.emplace_back(std::move(owned));
    }
    // Moving out of the owner leaves a null entry, and this removes it.
    viewer.toolButtons.erase(
        std::remove(viewer.toolButtons.begin(), viewer.toolButtons.end(), nullptr),
        viewer.toolButtons.end());
}

void Host_AVAlertNote(const char* text)
{
    HOST_FAULT_POINT_VOID();
    HOST_REQUIRE(text != nullptr, kASErrBadParameter);
    Viewer& viewer = Viewer::current();
    // Alerts are recorded both in the viewer's list and in its event log, with the text quoted.
    viewer.alerts.push_back(text);
    viewer.event("alert " + QuoteText(text));
}

AVDoc Host_AVAppGetActiveDoc()
{
    HOST_FAULT_POINT(nullptr);
    return Viewer::current().activeDocument();
}
