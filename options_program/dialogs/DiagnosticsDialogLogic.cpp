/*
 * Holds the diagnostics dialog's behaviour without its window. Initialise reads the options into
 * the two check-box fields, points the enabler at statusKeyPath and fills the status fields
 * through ShowPluginStatus, which the timer calls again. The button and switch handlers change the
 * registry or the disk and leave their results in the public fields for the window to copy.
 * Effects outside the class go through virtual members. The options are read afresh from
 * optionsKeyPath for each read and write; no options object is kept between calls.
 */
#include "DiagnosticsDialogLogic.h"

#include "AdobeProducts.h"
#include "CertificateErrorSwitch.h"
#include "DebugLog.h"
#include "ErrorMessage.h"
#include "OptionsDialogIds.h"
#include "ProcessInfo.h"

const char DiagnosticsDialogLogic::kInstallerFileName[] = "KorvaneLumivex.exe";
const char DiagnosticsDialogLogic::kInstallerUrl[] = "https://www.korvane.com/downloads/lumivex/KorvaneLumivex.exe";

namespace {

// Adapters that let WriteSwitch treat the logging flag like the certificate-error functions.
void ApplyLogging(KrvHitlumePluginOptions& options, bool on)
{
    options.EnableLogging = on;
}

bool Logging(const KrvHitlumePluginOptions& options)
{
    return options.EnableLogging;
}

} // namespace

DiagnosticsDialogLogic::DiagnosticsDialogLogic() = default;

DiagnosticsDialogLogic::~DiagnosticsDialogLogic() = default;

void DiagnosticsDialogLogic::ReadOptions(KrvHitlumePluginOptions& options) const
{
    options.setKeyPath(optionsKeyPath.str());
    options.Read();
}

void DiagnosticsDialogLogic::Initialise()
{
    KrvHitlumePluginOptions options;
    ReadOptions(options);
    loggingChecked = options.EnableLogging;
    ignoreCertificateErrorsChecked = IgnoresCertificateErrors(options);
    // An empty statusKeyPath leaves the enabler's key as it was.
    if (!statusKeyPath.isEmpty()) {
        enabler.status.setKeyPath(statusKeyPath.str());
        enabler.RefreshStatus();
    }
    // The installer facts and the product list are gathered only when they will be logged.
    if (IsDebugLogOn()) {
        DString installer;
        GetProgramFolderFile(kInstallerFileName, installer);
        DebugLog("Plugin installer:     ", installer.str());
        DebugLog("Source Url:           ", kInstallerUrl);
        DString products("Installed Acrobat Products\r\n");
        ListAcrobatProducts(products);
        DebugLog(products.str());
    }
    ShowPluginStatus();
}

void DiagnosticsDialogLogic::ShowPluginStatus()
{
    const PdfViewerFacts viewer = QueryViewer();
    viewerText = viewer.displayName;

    // A status record of its own for the texts, apart from the enabler's record, which is read
    // again below.
    KrvHitlumePluginRegistryStatus status;
    status.setKeyPath(statusKeyPath.str());
    status.Read(false);
    FormatHighlightingStatus(statusText, viewer, status);
    // VersionRecord may fall back to the record in the 32-bit registry view.
    FormatPluginVersionText(versionText, VersionRecord(status), false);

    enabler.status.Read(true);
    // Order of precedence: a non-Adobe viewer first, then the enabler's last error, then the
    // enabled word.
    if (!viewer.isAdobe)
        pluginStatusLine = "The default PDF viewer is not Adobe Reader or Adobe Acrobat";
    else if (enabler.errorFlag)
        pluginStatusLine = enabler.errorText;
    else
        LoadStatusWord(enabler.status.Enabled, pluginStatusLine);
}

void DiagnosticsDialogLogic::OnEnable()
{
    DebugLog("Enable button clicked");
    // The status is read again before the installed check.
    enabler.status.Read(false);
    OnEnableWithKnownStatus();
}

void DiagnosticsDialogLogic::OnEnableWithKnownStatus()
{
    if (!enabler.status.installed) {
        ShowDownloadDialog();
        return;
    }
    // The fields are not refreshed here; the next timer tick shows the result.
    EnablePlugin();
}

void DiagnosticsDialogLogic::OnDisable()
{
    DebugLog("Disable button clicked");
    // A separate enabler does the disabling, so the dialog enabler's error text stays as it was.
    DisablePlugin();
    ShowPluginStatus();
}

bool DiagnosticsDialogLogic::WriteSwitch(bool on, bool& checked, void (*apply)(KrvHitlumePluginOptions&, bool),
                                         bool (*current)(const KrvHitlumePluginOptions&))
{
    KrvHitlumePluginOptions options;
    ReadOptions(options);
    // Read, change one field, write: the other stored options keep their values.
    apply(options, on);
    if (options.Write()) {
        checked = on;
        return true;
    }
    // The box shows what the registry still holds.
    KrvHitlumePluginOptions stored;
    ReadOptions(stored);
    checked = current(stored);
    DString message("The setting could not be saved in the registry (HKEY_CURRENT_USER\\");
    message << options.keyPath() << ").";
    DebugLog(message.str());
    ReportWriteFailure(message);
    return false;
}

bool DiagnosticsDialogLogic::OnLoggingSwitch(bool on)
{
    return WriteSwitch(on, loggingChecked, &ApplyLogging, &Logging);
}

bool DiagnosticsDialogLogic::OnCertificateErrorSwitch(bool on)
{
    return WriteSwitch(on, ignoreCertificateErrorsChecked, &SetIgnoreCertificateErrors, &IgnoresCertificateErrors);
}

bool DiagnosticsDialogLogic::OnZip()
{
    DWStringList files;
    // The result is ignored: a status file that could not be written stays in the list, and the
    // archive is still built.
    Archive().GatherDiagnosticFiles(files);
    DString zipPath;
    // zipPath is filled before the write, so the failure text can still name the path.
    if (!Archive().BuildDiagnosticsZip(files, zipPath)) {
        archiveText = "Unable to store the logs in: ";
        archiveText << zipPath;
        return false;
    }
    OpenArchive(zipPath);
    archiveText = "Logs stored in: ";
    archiveText << zipPath;
    return true;
}

PdfViewerFacts DiagnosticsDialogLogic::QueryViewer()
{
    return PdfViewerFacts::Query();
}

bool DiagnosticsDialogLogic::EnablePlugin()
{
    return enabler.Enable();
}

bool DiagnosticsDialogLogic::DisablePlugin()
{
    // A fresh enabler uses statusKeyPath only when one is set, as in Initialise.
    KrvHitlumePluginEnabler disabler;
    if (!statusKeyPath.isEmpty()) {
        disabler.status.setKeyPath(statusKeyPath.str());
        disabler.RefreshStatus();
    }
    return disabler.DisableAndRecord();
}

void DiagnosticsDialogLogic::LoadStatusWord(bool enabled, DString& out)
{
    CErrorMessage word;
    // The English words are used only when the string resource cannot be loaded.
    if (word.setTextFromResource(enabled ? IDS_OPTDLG_ENABLED : IDS_OPTDLG_NOT_ENABLED))
        out = DString(word.str());
    else
        out = enabled ? "Enabled" : "Not enabled";
}
