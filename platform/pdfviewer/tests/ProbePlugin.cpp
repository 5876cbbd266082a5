// probe.api: a small plug-in that drives the stand-in viewer through the plug-in interface. It
// reports what it sees as viewer alerts, so the viewer's output shows it.
//
// Menu items (under "Extensions"): Probe:SelectWords (Ctrl+Shift+W), Probe:SelectChars,
// Probe:GotoInside (goes to page 2 from inside a command), Probe:RaiseUncaught (raises with no
// frame of its own), Probe:Disabled (never enabled); a toolbar "Probe" with one button,
// Probe:SelectWordsButton. Notifications 4, 8 and 14 are reported, and so is the value
// HKCU\Software\KrvProbe "Greeting" when it exists.
#include "ViewerPluginInterface.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

// Set in ProbeSetup from the set-up record before the handshake, init or unload runs, and used as
// the owner of every callback the plug-in creates and of each menu item and notification.
ExtensionID gExtension = nullptr;
// Built by Import as " NAME 0xVERSION" per imported table and appended to the viewer report in
// ProbeInit; ProbeSetup clears it first so a repeated set-up starts from empty.
std::string gImports;
// True only while GotoInside's AVPageViewGoTo call runs, so OnPageChange can tag a notification
// the viewer delivers during that call.
bool gInsideGoto = false;
bool gRegistered = false;
char gIcon = 0;   // any non-null icon will do
int gClientData = 0;
// The five menu items in the order ProbeInit adds them; ProbeUnload removes each non-null one and
// nulls it, so unloading again, or after an init that returned early, removes nothing.
AVMenuItem gItems[5] = {};
AVToolButton gButton = nullptr;
// Kept at namespace scope so the record passed by pointer to AVAppRegisterToolBarPosition still
// exists after ProbeInit returns.
AVToolBarPosition gPosition{};

void Report(const std::string& text)
{
    // Every report is an alert beginning "probe: ", which is how the viewer's output shows it, for
    // example "probe: greeting hello".
    AVAlertNote(("probe: " + text).c_str());
}

std::string Hex(ASUns32 value)
{
    char text[16];
    // Lower-case hex with a 0x prefix, e.g. 0x40000005 gives "0x40000005"; sixteen bytes hold
    // "0x", eight digits and the terminator.
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// Selects fixed ranges on the page shown, by word or by character, inside an exception frame.
void SelectOnCurrentPage(bool byWord)
{
    AVDoc doc = AVAppGetActiveDoc();
    if (doc == nullptr) {
        Report("no document");
        return;
    }
    // Each entry is an offset and a length, so {1, 2} and {4, 1} select words 1 and 2 and word 4;
    // the character ranges are characters 2 to 6 and 14 to 16.
    static const HiliteEntry wordRanges[] = {{1, 2}, {4, 1}};
    static const HiliteEntry charRanges[] = {{2, 5}, {14, 3}};
    ASExceptionFrame frame;
    // Pushed before setjmp marks the jump point; a raise from any call below pops this frame and
    // lands after the if block.
    ASPushExceptionFrame(&frame, KrvRestoreByJump);
    if (setjmp(frame.jump) == 0) {
        AVPageView pageView = AVDocGetPageView(doc);
        if (pageView == nullptr) {
            // Every normal return pops the frame first; a frame left pushed stays on the viewer's
            // frame stack.
            ASPopExceptionFrame();
            Report("no page view");
            return;
        }
        PDPage page = PDDocAcquirePage(AVDocGetPDDoc(doc), AVPageViewGetPageNum(pageView));
        PDTextSelect selection = byWord ? PDTextSelectCreateWordHilite(page, wordRanges, 2)
                                        : PDTextSelectCreatePageHilite(page, charRanges, 2);
        PDPageRelease(page);
        if (selection != nullptr) {
            AVDocSetSelection(doc, ASAtomFromString("Text"), selection, true);
            AVDocShowSelection(doc);
        }
        // Popped before the report, so Report runs outside this frame.
        ASPopExceptionFrame();
        if (selection == nullptr)
            Report("no selection");
        return;
    }
    // Raise path: the frame is already popped; the error text is cut to 63 characters plus the
    // terminator, e.g. "caught 0x40000005 " followed by the page-number text.
    char text[64];
    ASGetErrorString(ASGetExceptionErrorCode(), text, sizeof text);
    Report("caught " + Hex(static_cast<ASUns32>(ASGetExceptionErrorCode())) + " " + text);
}

void SelectWords(void*) { SelectOnCurrentPage(true); }
void SelectChars(void*) { SelectOnCurrentPage(false); }

void GotoInside(void*)
{
    AVDoc doc = AVAppGetActiveDoc();
    if (doc == nullptr)
        return;
    gInsideGoto = true;
    // Page 2 counts from 0, so this is the third page; notifications delivered while this call
    // runs carry " inside goto".
    AVPageViewGoTo(AVDocGetPageView(doc), 2);
    gInsideGoto = false;
    Report("goto returned");
}

// Raises with no frame of its own, so the raise goes to whatever frame is on top when the command
// runs.
void RaiseUncaught(void*) { ASRaise(kASErrGeneral); }

ASBool AlwaysEnabled(void*) { return true; }
ASBool NeverEnabled(void*) { return false; }

// The client data must be &gClientData as registered in RegisterNotifications, otherwise " bad
// client data" is appended; the URL string comes from the viewer and is freed with ASfree.
void OnDocOpen(AVDoc doc, ASErrorCode error, void* clientData)
{
    char* url = ASFileGetURL(PDDocGetFile(AVDocGetPDDoc(doc)));
    Report(std::string("opened ") + url + " pages " + std::to_string(PDDocGetNumPages(AVDocGetPDDoc(doc)))
           + " error " + std::to_string(error) + (clientData == &gClientData ? "" : " bad client data"));
    ASfree(url);
}

void OnDocClose(AVDoc doc, void* clientData)
{
    Report(std::string("closing, page ") + std::to_string(AVPageViewGetPageNum(AVDocGetPageView(doc)))
           + (clientData == &gClientData ? "" : " bad client data"));
}

void OnPageChange(AVPageView pageView, ASInt16 how, void*)
{
    // how is a set of AVPageViewChangeFlags bits and is printed as a number, e.g. 3 for zoom plus
    // page number.
    Report("page view page " + std::to_string(AVPageViewGetPageNum(pageView)) + " how "
           + std::to_string(how) + (gInsideGoto ? " inside goto" : ""));
}

AVMenuItem AddItem(AVMenu menu, const char* title, const char* name, char key, ASUns16 modifiers,
                   AVExecuteProc execute, AVComputeEnabledProc enabled)
{
    // key and modifiers make the shortcut, e.g. 'W' with kMenuItemCtrl | kMenuItemShift (2 | 1 =
    // 3) for Ctrl+Shift+W.
    AVMenuItem item = AVMenuItemNew(title, name, nullptr, false, key, modifiers, &gIcon, gExtension);
    AVMenuItemSetExecuteProc(item, KrvCallbackCreate(gExtension, execute), nullptr);
    AVMenuItemSetComputeEnabledProc(item, KrvCallbackCreate(gExtension, enabled), nullptr);
    // kMenuAppend puts each item at the end, so the menu shows them in the order ProbeInit adds
    // them.
    AVMenuAddMenuItem(menu, item, kMenuAppend);
    return item;
}

void RegisterNotifications(bool on)
{
    // One code path for both directions, so registration and unregistration pass the same
    // selectors, owner and client data.
    auto change = on ? AVAppRegisterNotification : AVAppUnregisterNotification;
    change(kAVNotifyDocDidOpen, gExtension, KrvCallbackCreate(gExtension, &OnDocOpen), &gClientData);
    change(kAVNotifyDocWillClose, gExtension, KrvCallbackCreate(gExtension, &OnDocClose), &gClientData);
    change(kAVNotifyPageViewDidChange, gExtension, KrvCallbackCreate(gExtension, &OnPageChange), &gClientData);
}

ASBool ProbeInit()
{
    ASUns16 major = 0, minor = 0;
    AVAppGetVersion(&major, &minor);
    Report("viewer " + std::to_string(major) + "." + std::to_string(minor) + gImports);
    wchar_t greeting[64] = {};
    // RegGetValueW takes the size in bytes, here 128 for 64 wide characters; a longer value or one
    // that is not REG_SZ fails, and then no greeting is reported.
    DWORD size = sizeof greeting;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\KrvProbe", L"Greeting", RRF_RT_REG_SZ, nullptr,
                     greeting, &size) == ERROR_SUCCESS) {
        char text[64] = {};
        // The size given is one byte short of the buffer, so the zeroed last byte remains a
        // terminator.
        WideCharToMultiByte(CP_UTF8, 0, greeting, -1, text, sizeof text - 1, nullptr, nullptr);
        Report(std::string("greeting ") + text);
    }
    // Checked after both reports, so an old viewer (e.g. 7.10) still shows its version and
    // greeting, but refuses before any menu item, toolbar button or notification is installed.
    if (major < 8)
        return false;
    AVMenu menu = AVMenubarAcquireMenuByName(AVAppGetMenubar(), "Extensions");
    gItems[0] = AddItem(menu, "Select Words", "Probe:SelectWords", 'W', kMenuItemCtrl | kMenuItemShift,
                        SelectWords, AlwaysEnabled);
    gItems[1] = AddItem(menu, "Select Chars", "Probe:SelectChars", 0, 0, SelectChars, AlwaysEnabled);
    gItems[2] = AddItem(menu, "Go to page 2", "Probe:GotoInside", 0, 0, GotoInside, AlwaysEnabled);
    gItems[3] = AddItem(menu, "Raise", "Probe:RaiseUncaught", 0, 0, RaiseUncaught, AlwaysEnabled);
    gItems[4] = AddItem(menu, "Disabled", "Probe:Disabled", 0, 0, SelectWords, NeverEnabled);
    AVMenuRelease(menu);

    AVToolBar toolBar = AVAppGetToolBarByName("Probe");
    // An existing "Probe" toolbar is reused; the position is registered only for a toolbar created
    // here.
    if (toolBar == nullptr) {
        toolBar = AVToolBarNew("Probe", "Probe Tools");
        gPosition.size = sizeof gPosition;
        gPosition.inDoc = 1;
        // -1 leaves the stack, offset and order to the viewer.
        gPosition.stackNum = gPosition.offset = gPosition.order = -1;
        AVAppRegisterToolBarPosition("Probe", false, &gPosition);
    }
    gButton = AVToolButtonNew(ASAtomFromString("Probe:SelectWordsButton"), &gIcon, false, false);
    AVToolButtonSetHelpText(gButton, "Select Words - Ctrl+Shift+W");
    // The flags 1 | 2 = 3 make the button external in both the viewer and the browser.
    AVToolButtonSetExternal(gButton, kToolButtonInViewer | kToolButtonInBrowser);
    AVToolButtonSetExecuteProc(gButton, KrvCallbackCreate(gExtension, SelectWords), nullptr);
    AVToolButtonSetComputeEnabledProc(gButton, KrvCallbackCreate(gExtension, AlwaysEnabled), nullptr);
    AVToolBarAddButton(toolBar, gButton, false, nullptr);

    RegisterNotifications(true);
    // Set only after registration completes, so ProbeUnload unregisters only what ProbeInit
    // registered.
    gRegistered = true;
    return true;
}

ASBool ProbeUnload()
{
    if (gRegistered)
        RegisterNotifications(false);
    gRegistered = false;
    for (AVMenuItem& item : gItems) {
        if (item != nullptr)
            AVMenuItemRemove(item);
        item = nullptr;
    }
    if (gButton != nullptr)
        AVToolButtonDestroy(gButton);
    gButton = nullptr;
    return true;
}

ASBool ProbeHandshake(ASUns32 handshakeVersion, void* data)
{
    if (handshakeVersion != kPIHandshakeVersion)
        return false;
    auto* record = static_cast<PIHandshakeRecord*>(data);
    // Only the name and the init and unload callbacks are set here; the export-tables and register
    // callbacks are left untouched.
    record->extensionName = ASAtomFromString("KRVC_Probe");
    record->initCallback = KrvCallbackCreate(gExtension, &ProbeInit);
    record->unloadCallback = KrvCallbackCreate(gExtension, &ProbeUnload);
    return true;
}

// Imports a table at version 0x60000 with the version it reports; false when it is missing or
// reports version 0.
bool Import(const char* name, HostTable& table)
{
    // A table that reports an unknown version (0xFFFFFFFF) is listed as " NAME 0xffffffff" and
    // accepted; only a missing table or version 0 refuses.
    table = ASExtensionMgrGetHFT(ASAtomFromString(name), 0x60000);
    if (table == nullptr)
        return false;
    // The version query lives in the AcroSupport table, which is why ProbeSetup fetches that table
    // before any Import.
    const ASUns32 version = ASGetHostTableVersion(table);
    gImports += std::string(" ") + name + " " + Hex(version);
    return version != 0;
}

ASBool ProbeSetup(ASUns32 handshakeVersion, void* data)
{
    auto* record = static_cast<PISetupRecord*>(data);
    if (handshakeVersion != kPIHandshakeVersion || record->version != kPIHandshakeVersion)
        return false;
    gExtension = record->extensionId;
    gCoreTable = record->coreTable;
    gImports.clear();
    // AcroSupport is fetched directly rather than through Import, so its version is neither
    // queried nor listed in gImports.
    gAcroSupportTable = ASExtensionMgrGetHFT(ASAtomFromString(KRV_TABLE_ACROSUPPORT), 0x60000);
    if (gAcroSupportTable == nullptr)
        return false;
    struct { const char* name; HostTable* table; } imports[] = {
        {KRV_TABLE_COS, &gCosTable}, {KRV_TABLE_PDMODEL, &gPDModelTable},
        {KRV_TABLE_PDFEDITWRITE, &gPDFEditWriteTable}, {KRV_TABLE_PDFEDITREAD, &gPDFEditReadTable},
        {KRV_TABLE_PDSYSFONT, &gPDSysFontTable}, {KRV_TABLE_PAGEPDECONTENT, &gPagePDEContentTable},
        {KRV_TABLE_ACROVIEW, &gAcroViewTable}, {KRV_TABLE_PDSWRITE, &gPDSWriteTable},
        {KRV_TABLE_PDSREAD, &gPDSReadTable}, {KRV_TABLE_WIN, &gWinTable},
        {KRV_TABLE_ASEXTRA, &gASExtraTable},
    };
    for (auto& entry : imports) {
        // The first table that fails refuses the plug-in; tables imported before it keep their
        // values.
        if (!Import(entry.name, *entry.table))
            return false;
    }
    // The handshake callback is handed back only when every import succeeded, so a refused set-up
    // never reaches ProbeHandshake.
    record->handshakeCallback = KrvCallbackCreate(gExtension, &ProbeHandshake);
    return true;
}

}  // namespace

// Answers the lower of the viewer's version and kPIHandshakeVersion; a viewer offering 0x10000
// gets 0x10000 back, and ProbeSetup then refuses because it accepts only 0x20000.
extern "C" __declspec(dllexport) ASBool PlugInMain(ASUns32 appHandshakeVersion, ASUns32* handshakeVersion,
                                                   PISetupProc* setupProc, void* windowsData)
{
    (void)windowsData;
    *handshakeVersion = appHandshakeVersion < kPIHandshakeVersion ? appHandshakeVersion : kPIHandshakeVersion;
    *setupProc = &ProbeSetup;
    return true;
}
