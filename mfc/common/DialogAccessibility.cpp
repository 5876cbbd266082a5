/*
 * Attaches accessibility annotations to a dialog and its items through the system's
 * IAccPropServices, and tests key messages for button mnemonics. DialogAccessibility gets the
 * service once (created or given), and each successful set records the window and property in an
 * AnnotationList and subclasses the dialog window. On WM_DESTROY, or from the destructor, detach
 * removes the subclass, clears every recorded annotation, cuts the text sources of every property
 * server made here and drops its own server reference.
 */
#include "DialogAccessibility.h"

#include "CWnd.h"
#include "DebugLog.h"
#include "MnemonicRules.h"

#include <commctrl.h>

bool buttonMnemonicTestOn = true;

namespace {

// Identifies this module's subclass, so Set and Remove calls affect only this entry on the dialog
// window.
const UINT_PTR kSubclassId = 0x4B415353; // this module's subclass of the dialog window

} // namespace

AnnotationList::AnnotationList(IAccPropServices* services)
    : services(AddComReference(services)), entries(nullptr, kReserved, kSegmentSize)
{
}

void AnnotationList::append(HWND window, const GUID& property)
{
    entries.append(Annotation {window, property});
}

// A missing service counts every entry as failed. The list is emptied whatever the outcome, so a
// failed clear is not tried again.
int AnnotationList::clearAll()
{
    int failed = 0;
    for (int i = 0; i < entries.count(); ++i) {
        Annotation* item = entries.at(i);
        MSAAPROPID property = item->property;
        if (!services || FAILED(services.get()->ClearHwndProps(item->window, OBJID_CLIENT, CHILDID_SELF, &property, 1)))
            ++failed;
    }
    entries.setCount(0);
    return failed;
}

DialogAccessibility::DialogAccessibility(CWnd* dialog) : dialog(dialog)
{
}

// tried is set first, so ensureServices never creates a service here. With a null service
// available stays false and every set answers false.
DialogAccessibility::DialogAccessibility(CWnd* dialog, IAccPropServices* given) : dialog(dialog)
{
    tried = true;
    if (given) {
        services = AddComReference(given);
        available = true;
        makeAnnotationList();
    }
}

DialogAccessibility::~DialogAccessibility()
{
    detach();
}

void DialogAccessibility::makeAnnotationList()
{
    annotations.reset(new AnnotationList(services.get()));
}

// Runs CoCreateInstance at most once; a failure is logged once and then answered as false from the
// cache.
bool DialogAccessibility::ensureServices()
{
    if (tried)
        return available;
    tried = true;
    const HRESULT created = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_SERVER, IID_IAccPropServices,
                                             reinterpret_cast<void**>(services.put()));
    if (SUCCEEDED(created) && services) {
        available = true;
        makeAnnotationList();
    } else {
        DebugLog("Accessibility: no annotation service, HRESULT", static_cast<int32>(created));
    }
    return available;
}

HWND DialogAccessibility::dialogWindow() const
{
    return dialog ? dialog->GetSafeHwnd() : nullptr;
}

// itemId 0 gives the dialog window itself. Otherwise it is the child with that id, or null when
// there is no dialog window.
HWND DialogAccessibility::itemWindow(int itemId) const
{
    const HWND window = dialogWindow();
    if (itemId == 0)
        return window;
    return window ? GetDlgItem(window, itemId) : nullptr;
}

// The value goes in a VT_I4 VARIANT. The annotation is recorded and the dialog watched only after
// SetHwndProp succeeds, so clearAll never touches a property that was not set.
bool DialogAccessibility::setIntProperty(const GUID& property, int value, int itemId)
{
    if (!ensureServices())
        return false;
    const HWND window = itemWindow(itemId);
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    if (FAILED(services.get()->SetHwndProp(window, OBJID_CLIENT, CHILDID_SELF, property, variant)))
        return false;
    annotations->append(window, property);
    watchDialog();
    return true;
}

bool DialogAccessibility::setStringProperty(const GUID& property, const wchar_t* text, int itemId)
{
    if (!ensureServices())
        return false;
    const HWND window = itemWindow(itemId);
    if (!window)
        return false;
    if (FAILED(services.get()->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, property, text)))
        return false;
    annotations->append(window, property);
    watchDialog();
    return true;
}

// The new server's link is kept before the previous server is released. That way detach can still
// cut the source of any earlier server that the service may keep using. If registration fails, the
// new server stays held and its link stays recorded.
bool DialogAccessibility::setPropertyServer(const GUID& property, PropertyTextSource* source)
{
    if (!ensureServices())
        return false;
    ComPtr<MsaaPropertyServer> made(new MsaaPropertyServer(source));
    sourceLinks_.push_back(made.get()->sourceLink());
    releaseServer();
    // The property is registered on the dialog window with ANNO_CONTAINER, so the server answers
    // for the dialog's child elements.
    server = std::move(made);
    ownsServer = true;
    const HWND window = dialogWindow();
    MSAAPROPID properties[] = {property};
    if (FAILED(services.get()->SetHwndPropServer(window, OBJID_CLIENT, CHILDID_SELF, properties, 1, server.get(),
                                           ANNO_CONTAINER)))
        return false;
    annotations->append(window, property);
    watchDialog();
    return true;
}

void DialogAccessibility::releaseServer()
{
    server.reset();
    ownsServer = false;
}

// The subclass is removed first so the callback can no longer reach this object. Calling it again
// does nothing: the window is null, the list and links are empty, and the server is already
// released.
void DialogAccessibility::detach()
{
    if (watchedWindow_) {
        RemoveWindowSubclass(watchedWindow_, DialogSubclass, kSubclassId);
        watchedWindow_ = nullptr;
    }
    if (annotations) {
        const int failed = annotations->clearAll();
        if (failed > 0)
            DebugLog("Accessibility: annotations not cleared:", static_cast<int32>(failed));
    }
    // The service may keep its references to the servers; they find no source from now on.
    for (const std::shared_ptr<PropertySourceLink>& link : sourceLinks_)
        link->source = nullptr;
    sourceLinks_.clear();
    releaseServer();
}

// Subclasses at most one window, the current dialog window. A move to another window drops the old
// subclass. If SetWindowSubclass fails, watchedWindow_ stays null so the next successful set tries
// again. this is the reference data, and the destructor's detach removes it before this object
// goes.
void DialogAccessibility::watchDialog()
{
    const HWND window = dialogWindow();
    if (!window || window == watchedWindow_)
        return;
    if (watchedWindow_)
        RemoveWindowSubclass(watchedWindow_, DialogSubclass, kSubclassId);
    watchedWindow_ = SetWindowSubclass(window, DialogSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this))
        ? window
        : nullptr;
}

// Runs detach before the message reaches the window, while the dialog and its items still exist
// for ClearHwndProps.
LRESULT CALLBACK DialogAccessibility::DialogSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                     UINT_PTR, DWORD_PTR data)
{
    if (message == WM_DESTROY)
        reinterpret_cast<DialogAccessibility*>(data)->detach();
    return DefSubclassProc(window, message, wParam, lParam);
}

// False when SystemParametersInfoW itself fails.
bool IsScreenReaderActive()
{
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
}

// A negative GetKeyState means the key is down. With Ctrl or Shift held, only Alt's state masked
// by 0xFF00 is returned. Otherwise the virtual key is mapped to its character. Any other message
// maps key code 0.
int16 KeyCharOfMessage(const MSG* message)
{
    UINT code = 0;
    if (message && message->message == WM_KEYDOWN) {
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0)
            return static_cast<int16>(GetKeyState(VK_MENU) & 0xFF00);
        code = static_cast<UINT>(message->wParam);
    }
    return MnemonicCharOf(MapVirtualKeyW(code, MAPVK_VK_TO_CHAR));
}

// All four tests must pass: the switch is on, the message is a WM_KEYDOWN, the key's low byte is a
// mnemonic character, and the target window's class name is a button class.
bool IsButtonMnemonicKey(const MSG* message)
{
    if (!buttonMnemonicTestOn || !message || message->message != WM_KEYDOWN)
        return false;
    if (!IsMnemonicLowByte(KeyCharOfMessage(message)))
        return false;
    wchar_t className[256] = L"";
    if (GetClassNameW(message->hwnd, className, 256) <= 0)
        return false;
    return IsButtonClassName(className);
}
