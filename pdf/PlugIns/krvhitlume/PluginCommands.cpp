/*
 * Gives each plug-in command a menu item and a toolbar button in the viewer. Each CPlugInFunction
 * wraps the two trampolines ExecuteProc and ComputeEnabledProc as viewer callbacks and hands
 * itself over as client data, so the viewer's calls reach the virtual Execute and IsEnabled.
 * SetKey must come before AddToMenuBar and AddToToolbar, which read the shortcut. Unload removes
 * the item and the button, then destroys the callbacks, which the next add creates again. The
 * three commands are heap singletons that are never deleted.
 */
#include "PluginCommands.h"

#include "BuildStamp.h"
#include "DebugLog.h"
#include "DocumentEvents.h"
#include "HostFrame.h"
#include "PluginCallbacks.h"
#include "PluginState.h"
#include "SectionMarkers.h"

// shortcut_.modifiers is passed unchanged to AVMenuItemNew as the menu item modifiers, so the two
// sets of flags must have the same values.
static_assert(int(kShortcutShift) == int(kMenuItemShift) && int(kShortcutCtrl) == int(kMenuItemCtrl) &&
                  int(kShortcutAlt) == int(kMenuItemAlt),
              "the shortcut flags are the viewer's menu item modifiers");

namespace {

// With these names the Previous Hit menu item is called "KRVC:KorvaneHitHltPrevHitMItem" and its
// button "KRVC:KorvaneHitHltPrevHitButton".
const char kPrefix[] = "KRVC";
const char kName[] = "KorvaneHitHlt";
const char kToolBarName[] = "Korvane";

// Where the toolbar "Korvane" is shown: docked in the document window, placed by the viewer.
AVToolBarPosition* ToolBarPosition()
{
    // A function-local static, built once by the lambda, so the pointer given to
    // AVAppRegisterToolBarPosition stays valid for the life of the process.
    static AVToolBarPosition position = [] {
        AVToolBarPosition p {};
        p.size = sizeof p;
        p.inDoc = 1;
        p.windowName = nullptr;
        p.stackNum = -1;
        p.offset = -1;
        p.order = -1;
        return p;
    }();
    return &position;
}

// clientData is the CPlugInFunction that setProcedures registered alongside this procedure.
void ExecuteProc(void* clientData)
{
    GuardCallback("Execute", [clientData] { static_cast<CPlugInFunction*>(clientData)->Execute(); });
}

ASBool ComputeEnabledProc(void* clientData)
{
    return GuardCallback<ASBool>("IsEnabled", 0, [clientData]() -> ASBool {
        return static_cast<CPlugInFunction*>(clientData)->IsEnabled() ? 1 : 0;
    });
}

} // namespace

// Used by UniqueCallback whenever it resets or destroys a callback it owns.
void CallbackTraits::close(ASCallback callback)
{
    RunInHostFrame([callback] { ASCallbackDestroy(callback); });
}

CPlugInFunction::CPlugInFunction(const char* prefix, const char* name, const char* command, const char* title,
                                 int bitmapId)
    : title_(title), bitmapId_(bitmapId)
{
    menuItemName_ << prefix << ":" << name << command << "MItem";
    buttonName_ << prefix << ":" << name << command << "Button";
}

CPlugInFunction::~CPlugInFunction()
{
    // Destroyed at process exit: the viewer is not called any more.
    execute_.release();
    // release drops ownership without calling CallbackTraits::close, so no ASCallbackDestroy is
    // issued here.
    computeEnabled_.release();
}

void CPlugInFunction::SetKey(const PluginHitKey& key)
{
    shortcut_.set(key);
}

bool CPlugInFunction::LoadBitmap()
{
    // A bitmapId of 0 means the command has no picture, which also keeps AddToToolbar from making
    // a button.
    if (bitmapId_ == 0)
        return false;
    // The bitmap is cached. If LoadBitmapW fails, bitmap_ stays empty and the next call tries
    // again.
    if (!bitmap_)
        bitmap_.reset(::LoadBitmapW(ThePluginState().moduleInstance, MAKEINTRESOURCEW(bitmapId_)));
    return static_cast<bool>(bitmap_);
}

void CPlugInFunction::setProcedures(bool forButton)
{
    // The callbacks are created once and shared by the menu item and the button, both with this
    // object as client data.
    if (!execute_)
        execute_.reset(CreateCallback(&ExecuteProc));
    if (!computeEnabled_)
        computeEnabled_.reset(CreateCallback(&ComputeEnabledProc));
    // The handles are copied into locals so that the lambdas capture plain values.
    ASCallback execute = execute_.get();
    ASCallback enabled = computeEnabled_.get();
    void* self = this;
    if (forButton) {
        AVToolButton button = toolButton_;
        RunInHostFrame([=] {
            AVToolButtonSetExecuteProc(button, execute, self);
            AVToolButtonSetComputeEnabledProc(button, enabled, self);
        });
    } else {
        AVMenuItem item = menuItem_;
        RunInHostFrame([=] {
            AVMenuItemSetExecuteProc(item, execute, self);
            AVMenuItemSetComputeEnabledProc(item, enabled, self);
        });
    }
}

bool CPlugInFunction::AddToMenuBar(const char* menuName)
{
    DebugLog("AddToMenuBar", title_.str(), menuName);
    // The result is ignored, so a command without a picture gets a menu item with a null icon.
    LoadBitmap();
    AVMenubar menubar = nullptr;
    AVMenu menu = nullptr;
    // A menu acquired here is released on every later path, on failure and after adding.
    ASErrorCode error = RunInHostFrame([&menubar, &menu, menuName] {
        menubar = AVAppGetMenubar();
        if (menubar != nullptr)
            menu = AVMenubarAcquireMenuByName(menubar, menuName);
    });
    if (error != kASErrNone) {
        ReportViewerError(error, "AddToMenuBar", "AVMenubarAcquireMenuByName");
        return false;
    }
    if (menubar == nullptr) {
        DebugLog("No menubar");
        return false;
    }
    if (menu == nullptr)
        return false;

    // The title carrying the key text is kept in menuTitle_, so the pointer handed to
    // AVMenuItemNew stays valid after this method returns.
    shortcut_.menuTitle(title_.str(), menuTitle_);
    const char* title = menuTitle_.str();
    const char* name = menuItemName_.str();
    const char shortcut = static_cast<char>(shortcut_.keyChar);
    const ASUns16 modifiers = shortcut_.modifiers;
    AVIcon icon = bitmap_.get();
    ExtensionID owner = ThePluginState().extensionId;
    AVMenuItem item = nullptr;
    error = RunInHostFrame([&item, title, name, shortcut, modifiers, icon, owner] {
        item = AVMenuItemNew(title, name, nullptr, 0, shortcut, modifiers, icon, owner);
    });
    // A null item without a viewer error releases the menu but logs nothing.
    if (error != kASErrNone || item == nullptr) {
        if (error != kASErrNone)
            ReportViewerError(error, "AddToMenuBar", "AVMenuItemNew");
        RunInHostFrame([menu] { AVMenuRelease(menu); });
        return false;
    }
    // menuItem_ is stored before setProcedures, which reads it, and before adding, so Unload can
    // remove the item even if adding fails.
    menuItem_ = item;
    setProcedures(false);
    error = RunInHostFrame([menu, item] { AVMenuAddMenuItem(menu, item, kMenuAppend); });
    RunInHostFrame([menu] { AVMenuRelease(menu); });
    if (error != kASErrNone) {
        ReportViewerError(error, "AddToMenuBar", "AVMenuAddMenuItem");
        return false;
    }
    return true;
}

void CPlugInFunction::AddToToolbar()
{
    DebugLog("AddToToolbar", title_.str());
    LoadBitmap();
    shortcut_.helpText(title_.str(), helpText_);
    DebugLog("Help string:", helpText_.str());

    AVToolBar toolBar = nullptr;
    // The first command creates the toolbar and registers its position; the second finds it by
    // name and registers nothing.
    ASErrorCode error = RunInHostFrame([&toolBar] {
        toolBar = AVAppGetToolBarByName(kToolBarName);
        if (toolBar == nullptr) {
            toolBar = AVToolBarNew(kToolBarName, kToolBarName);
            AVAppRegisterToolBarPosition(kToolBarName, 0, ToolBarPosition());
        }
    });
    if (error != kASErrNone || toolBar == nullptr || !bitmap_)
        return;

    const char* buttonName = buttonName_.str();
    AVIcon icon = bitmap_.get();
    AVToolButton button = nullptr;
    error = RunInHostFrame([&button, buttonName, icon] {
        button = AVToolButtonNew(ASAtomFromString(buttonName), icon, 0, 0);
    });
    if (error != kASErrNone || button == nullptr)
        return;
    // toolButton_ is stored at once, so Unload destroys the button even if setting help text or
    // adding it fails later.
    toolButton_ = button;
    const char* help = helpText_.str();
    error = RunInHostFrame([button, help] {
        AVToolButtonSetHelpText(button, help);
        AVToolButtonSetExternal(button, kToolButtonInViewer | kToolButtonInBrowser);
    });
    if (error != kASErrNone)
        return;
    // The procedures are attached before the button goes onto the toolbar.
    setProcedures(true);
    RunInHostFrame([toolBar, button] { AVToolBarAddButton(toolBar, button, 0, nullptr); });
}

void CPlugInFunction::Unload()
{
    DebugLog("Unload", title_.str());
    if (menuItem_ != nullptr) {
        AVMenuItem item = menuItem_;
        const ASErrorCode error = RunInHostFrame([item] { AVMenuItemRemove(item); });
        if (error != kASErrNone)
            ReportViewerError(error, "Unload", "AVMenuItemRemove");
        menuItem_ = nullptr;
    }
    if (toolButton_ != nullptr) {
        AVToolButton button = toolButton_;
        const ASErrorCode error = RunInHostFrame([button] { AVToolButtonDestroy(button); });
        if (error != kASErrNone)
            ReportViewerError(error, "Unload", "AVToolButtonDestroy");
        toolButton_ = nullptr;
    }
    // The callbacks are destroyed only after the item and the button that used them are gone.
    execute_.reset();
    computeEnabled_.reset();
    DebugLog("Unload done", title_.str());
}

PrevHitFunction::PrevHitFunction() : CPlugInFunction(kPrefix, kName, "PrevHit", "Previous Hit", 1)
{
    // This is only the default key: Init replaces it with the one from ReadHitKeys.
    PluginHitKey key;
    key.keyCode = PluginHitKey::kBackspace;
    key.ctrl = true;
    SetKey(key);
}

void PrevHitFunction::Execute()
{
    CPdfPluginHighlighter* highlighter = GetActiveHighlighter();
    // With no active highlighter nothing happens, and IsEnabled also returns false, so the command
    // shows as disabled.
    if (highlighter == nullptr)
        return;
    DebugLogSectionStart("ShowPrevHit");
    highlighter->showPrevHit();
    DebugLogSectionDone("ShowPrevHit");
}

bool PrevHitFunction::IsEnabled()
{
    CPdfPluginHighlighter* highlighter = GetActiveHighlighter();
    return highlighter != nullptr && highlighter->hasPrevHit();
}

NextHitFunction::NextHitFunction() : CPlugInFunction(kPrefix, kName, "NextHit", "Next Hit", 2)
{
    PluginHitKey key;
    key.keyCode = PluginHitKey::kSpace;
    key.ctrl = true;
    SetKey(key);
}

void NextHitFunction::Execute()
{
    CPdfPluginHighlighter* highlighter = GetActiveHighlighter();
    if (highlighter == nullptr)
        return;
    DebugLogSectionStart("ShowNextHit");
    highlighter->showNextHit();
    DebugLogSectionDone("ShowNextHit");
}

bool NextHitFunction::IsEnabled()
{
    CPdfPluginHighlighter* highlighter = GetActiveHighlighter();
    return highlighter != nullptr && highlighter->hasNextHit();
}

// Bitmap id 0: About has no picture and is only ever added to a menu.
AboutFunction::AboutFunction() : CPlugInFunction(kPrefix, kName, "AboutHitlume", "Korvane Hitlume Highlighter", 0) {}

void AboutFunction::Execute()
{
    RunInHostFrame([] { AVAlertNote(kPluginAboutText); });
}

PrevHitFunction& ThePrevHitFunction()
{
    // This is built on first use and never deleted, so the command and its callbacks are never
    // destroyed at exit.
    static PrevHitFunction* const function = new PrevHitFunction();
    return *function;
}

NextHitFunction& TheNextHitFunction()
{
    static NextHitFunction* const function = new NextHitFunction();
    return *function;
}

AboutFunction& TheAboutFunction()
{
    static AboutFunction* const function = new AboutFunction();
    return *function;
}
