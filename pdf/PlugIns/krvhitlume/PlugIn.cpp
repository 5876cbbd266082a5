/*
 * Installs the plug-in into the viewer and removes it again. Init checks the viewer version, then,
 * only on its first success, reads the hit keys, gives them to the Previous Hit and Next Hit
 * commands, adds both to the menu "Extensions" and the toolbar, adds About to "AboutExtensions",
 * and registers three document notifications. Unload removes the commands and notifications and
 * clears the flag, so a later Init installs everything anew. Viewer calls run through
 * RunInHostFrame, and their errors are logged through ReportViewerError rather than returned.
 */
#include "PlugIn.h"

#include "DebugLog.h"
#include "DocumentEvents.h"
#include "PluginCallbacks.h"
#include "PluginCommands.h"
#include "PluginOptionsLoading.h"
#include "ViewerVersionGate.h"

namespace {

void Register(ASUns32 selector, ASCallback callback)
{
    ExtensionID owner = ThePluginState().extensionId;
    const ASErrorCode error =
        RunInHostFrame([selector, owner, callback] { AVAppRegisterNotification(selector, owner, callback, nullptr); });
    if (error != kASErrNone)
        ReportViewerError(error, "InitPlugIn", "AVAppRegisterNotification");
}

// Takes callback by reference so that it is nulled once unregistered and destroyed; a null
// callback is skipped. The callback is destroyed even when unregistering failed.
void Unregister(ASUns32 selector, ASCallback& callback)
{
    if (callback == nullptr)
        return;
    ExtensionID owner = ThePluginState().extensionId;
    ASCallback registered = callback;
    const ASErrorCode error = RunInHostFrame(
        [selector, owner, registered] { AVAppUnregisterNotification(selector, owner, registered, nullptr); });
    if (error != kASErrNone)
        ReportViewerError(error, "OnPluginUnload", "AVAppUnregisterNotification");
    RunInHostFrame([registered] { ASCallbackDestroy(registered); });
    callback = nullptr;
}

} // namespace

bool CheckViewerVersion()
{
    int major = 0;
    int minor = 0;
    GetViewerVersion(major, minor);
    DString line;
    FormatViewerVersionLine(major, minor, line);
    DebugLog(line.str());
    switch (JudgeViewerVersion(major)) {
    case ViewerVersionVerdict::TooNew:
        DebugLog("Incompatible version, exiting (too new)", static_cast<int32>(kNewestViewerMajor));
        return false;
    case ViewerVersionVerdict::TooOld:
        DebugLog("Incompatible version, exiting (too old)", static_cast<int32>(kOldestViewerMajor));
        return false;
    case ViewerVersionVerdict::Accepted:
        break;
    }
    return true;
}

bool CPlugIn::Init()
{
    // The version is checked before the initialised_ test, so every call logs it, and a refusal
    // returns false even after an earlier success.
    if (!CheckViewerVersion())
        return false;
    if (initialised_)
        return true;
    initialised_ = true;

    PluginHitKey nextKey;
    PluginHitKey prevKey;
    ReadHitKeys(nextKey, prevKey);
    // The keys are set before the menu items and buttons are added, because those build their
    // titles and shortcuts from them.
    ThePrevHitFunction().SetKey(prevKey);
    TheNextHitFunction().SetKey(nextKey);

    ThePrevHitFunction().AddToMenuBar("Extensions");
    ThePrevHitFunction().AddToToolbar();
    TheNextHitFunction().AddToMenuBar("Extensions");
    TheNextHitFunction().AddToToolbar();
    TheAboutFunction().AddToMenuBar("AboutExtensions");

    docOpen_ = CreateCallback(&DocDidOpenProc);
    docClose_ = CreateCallback(&DocWillCloseProc);
    pageChange_ = CreateCallback(&PageViewDidChangeProc);
    Register(kAVNotifyDocDidOpen, docOpen_);
    Register(kAVNotifyDocWillClose, docClose_);
    Register(kAVNotifyPageViewDidChange, pageChange_);

    DebugLog("InitPlugIn... Done\r\n");
    return true;
}

bool CPlugIn::Unload()
{
    if (initialised_) {
        ThePrevHitFunction().Unload();
        TheNextHitFunction().Unload();
        Unregister(kAVNotifyDocDidOpen, docOpen_);
        Unregister(kAVNotifyDocWillClose, docClose_);
        Unregister(kAVNotifyPageViewDidChange, pageChange_);
        initialised_ = false;
    }
    DebugOutput("OnPluginUnload...Done");
    return true;
}

CPlugIn& ThePlugIn()
{
    // Allocated once and never deleted, so no destructor runs at process exit.
    static CPlugIn* const plugIn = new CPlugIn();
    return *plugIn;
}
