#pragma once
// What the options dialog does, apart from its window: the highlighting policy and trusted sites
// shown and edited, the plug-in status fields, and the effect of each button. The window copies
// the control fields to and from its controls and supplies the outside effects by overriding the
// virtual members; tests drive the class without a window.

#include "DString.h"
#include "DWString.h"
#include "HighlightingStatus.h"
#include "PluginOptions.h"
#include "PluginRegistryStatus.h"

class OptionsDialogLogic {
public:
    // The three radio buttons of the highlighting policy, in their order on the dialog.
    enum Policy { kLocalProgramsOnly = 0, kSameWebSite = 1, kSameDomain = 2 };

    OptionsDialogLogic();
    virtual ~OptionsDialogLogic();
    OptionsDialogLogic(const OptionsDialogLogic&) = delete;
    OptionsDialogLogic& operator=(const OptionsDialogLogic&) = delete;

    // The status fields, then the options read and shown in the policy, sites and verify fields.
    void Initialise();
    // Re-reads the registry status and the ".pdf" association and fills the three status fields
    // and the Reinstall button's state.
    void ShowPluginStatus();
    // Takes the edited fields into the options as they are in the registry now and writes them
    // (the options not shown keep their current values). True when written (the dialog
    // closes); false when the write failed, after the failure was reported (the dialog stays
    // open with the user's edits, so OK can be tried again or Cancel chosen).
    bool OnOK();
    // Opens the help file in the program's folder when it exists; nothing otherwise.
    void OnHelp();
    void OnCheckForUpdates();
    // The diagnostics dialog, then the status fields again.
    void OnDiagnostics();
    // Enables the plug-in in every viewer again; the status fields stay as they are.
    void OnReinstall();

    // The controls' contents.
    Policy policy = kSameDomain;
    DWString trustedSites;
    bool verifyServers = true;
    DString statusText;
    DString viewerText = "---";
    DString versionText = "---";
    bool reinstallEnabled = false;

    // The options as last read or written, and the registry status shown.
    KrvHitlumePluginOptions options;
    KrvHitlumePluginRegistryStatus pluginStatus;

    // Registry keys of the options and the status (empty: the plug-in's own); tests point them
    // at keys of their own.
    DString optionsKeyPath;
    DString statusKeyPath;

    static const char kHelpFileName[];

protected:
    // The outside effects; the defaults are the system's own, the window adds the dialogs.
    virtual PdfViewerFacts QueryViewer();
    virtual void LaunchFile(const DString& path);
    virtual void RunUpdateCheck() {}
    virtual void RunDiagnostics() {}
    virtual void ReinstallPlugin();
    // Tells the user that the options could not be saved.
    virtual void ReportWriteFailure(const DString& message) { (void)message; }
};
