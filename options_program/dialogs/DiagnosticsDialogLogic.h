#pragma once
// What the diagnostics dialog does, apart from its window: the plug-in's status fields (refreshed
// on every timer tick), enabling and disabling the plug-in, the logging and certificate-error
// switches (written at once) and the diagnostics archive. The window copies the fields to its
// controls and supplies the outside effects by overriding the virtual members; tests drive the
// class without a window.

#include "DString.h"
#include "DiagnosticsArchive.h"
#include "HighlightingStatus.h"
#include "PluginEnabler.h"
#include "PluginOptions.h"

class DiagnosticsDialogLogic {
public:
    static constexpr unsigned kRefreshTimerId = 1;
    static constexpr unsigned kRefreshMilliseconds = 200;

    DiagnosticsDialogLogic();
    virtual ~DiagnosticsDialogLogic();
    DiagnosticsDialogLogic(const DiagnosticsDialogLogic&) = delete;
    DiagnosticsDialogLogic& operator=(const DiagnosticsDialogLogic&) = delete;

    // The two switches from the options, the log lines, then the status fields.
    void Initialise();
    // The viewer, status and version fields and the plug-in status line, read afresh.
    void ShowPluginStatus();
    void OnTimer() { ShowPluginStatus(); }
    // Enables the plug-in, or offers its download when the plug-in is not installed.
    void OnEnable();
    // The same, deciding on what the enabler's status record already holds (no registry read).
    void OnEnableWithKnownStatus();
    // Disables the plug-in everywhere and records it, then refreshes the fields.
    void OnDisable();
    // The switches' new states, written to the options at once. False when the write failed
    // (reported, and the check box is set back to what the registry holds).
    bool OnLoggingSwitch(bool on);
    bool OnCertificateErrorSwitch(bool on);
    // Collects the logs and the status report into the archive, shows where it went and opens it.
    // False when the archive could not be written (the field says so; nothing is opened).
    bool OnZip();

    // The controls' contents.
    DString pluginStatusLine = "-----";
    DString archiveText;
    bool loggingChecked = false;
    bool ignoreCertificateErrorsChecked = false;
    DString statusText;
    DString viewerText;
    DString versionText;

    // The dialog's own enabler: its error stays shown until its next Enable.
    KrvHitlumePluginEnabler enabler;
    // Registry keys of the options and the status (empty: the plug-in's own).
    DString optionsKeyPath;
    DString statusKeyPath;

    // The installer's name in the program's folder, and where it is published.
    static const char kInstallerFileName[];
    static const char kInstallerUrl[];

protected:
    virtual PdfViewerFacts QueryViewer();
    virtual void ShowDownloadDialog() {}
    virtual bool EnablePlugin();
    virtual bool DisablePlugin();
    virtual DiagnosticsArchive& Archive() { return archive_; }
    // Shows the written archive to the user (the shell's "open").
    virtual void OpenArchive(const DString& zipPath) { (void)zipPath; }
    virtual void ReportWriteFailure(const DString& message) { (void)message; }
    // "Enabled" and "Not enabled" (string resources in the program).
    virtual void LoadStatusWord(bool enabled, DString& out);

private:
    bool WriteSwitch(bool on, bool& checked, void (*apply)(KrvHitlumePluginOptions&, bool),
                     bool (*current)(const KrvHitlumePluginOptions&));
    void ReadOptions(KrvHitlumePluginOptions& options) const;

    DiagnosticsArchive archive_;
};
