/*
 * Holds the options dialog's state between the registry and the window. Initialise fills the
 * status fields, then reads the options and derives the policy, the trusted sites and the verify
 * flag. OnOK reverses that mapping and writes the options. The button handlers reach the outside
 * only through the virtual members, which the window overrides.
 */
#include "OptionsDialogLogic.h"

#include "AdobeProducts.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileSystem.h"
#include "PluginEnabler.h"
#include "ProcessInfo.h"
#include "ShellLaunch.h"

const char OptionsDialogLogic::kHelpFileName[] = "Lumivex.chm";

OptionsDialogLogic::OptionsDialogLogic() = default;

OptionsDialogLogic::~OptionsDialogLogic() = default;

void OptionsDialogLogic::Initialise()
{
    ShowPluginStatus();
    options.setKeyPath(optionsKeyPath.str());
    options.Read();
    if (IsDebugLogOn()) {
        DString dump("Options: ");
        options.Dump(dump);
        dump << "\r\n";
        pluginStatus.Dump(dump);
        dump << "\r\n";
        ListAcrobatProducts(dump);
        DebugLog(dump.str());
    }
    trustedSites.clear();
    options.AllowedCrossDomainServers.joinQuoted(trustedSites, L", ", 0);
    // Within-domain outranks web highlighting: with both flags set the policy is kSameDomain, and
    // with only AllowWebHighlighting it is kSameWebSite.
    if (options.AllowHighlightingWithinDomain)
        policy = kSameDomain;
    else if (options.AllowWebHighlighting)
        policy = kSameWebSite;
    else
        policy = kLocalProgramsOnly;
    verifyServers = options.RequireLumivexQuery;
}

void OptionsDialogLogic::ShowPluginStatus()
{
    // Starts from a fresh object, so nothing from an earlier read remains when the status is
    // re-read after diagnostics.
    pluginStatus = KrvHitlumePluginRegistryStatus();
    pluginStatus.setKeyPath(statusKeyPath.str());
    pluginStatus.Read(false);
    const PdfViewerFacts viewer = QueryViewer();
    viewerText = viewer.description;
    FormatHighlightingStatus(statusText, viewer, pluginStatus);
    FormatPluginVersionText(versionText, VersionRecord(pluginStatus), true);
    reinstallEnabled = pluginStatus.installed;
}

bool OptionsDialogLogic::OnOK()
{
    // The options this dialog does not show are written as they are now: the diagnostics dialog
    // may have changed them since the dialog opened.
    options.Read();
    // The inverse of Initialise's mapping: kSameWebSite turns web on and within-domain off, and
    // kLocalProgramsOnly turns both off.
    options.AllowWebHighlighting = policy != kLocalProgramsOnly;
    options.AllowHighlightingWithinDomain = policy == kSameDomain;
    options.AllowedCrossDomainServers.clear();
    // The text is split at commas, semicolons and blanks: "a.example; b.example" gives two servers
    // and turns cross-domain highlighting on, while an empty box turns it off.
    options.AllowedCrossDomainServers.appendTokens(trustedSites.str(), L",; ", false);
    options.AllowCrossDomainHighlighting = options.AllowedCrossDomainServers.count() > 0;
    options.RequireLumivexQuery = verifyServers;
    if (!options.Write()) {
        DebugLog("Options not saved: the registry key could not be written", options.keyPath().str());
        DString message("The options could not be saved in the registry (HKEY_CURRENT_USER\\");
        message << options.keyPath() << ").";
        ReportWriteFailure(message);
        return false;
    }
    if (IsDebugLogOn()) {
        DString dump("Options set to: ");
        options.Dump(dump);
        DebugLog(dump.str());
    }
    return true;
}

void OptionsDialogLogic::OnHelp()
{
    DString path;
    GetProgramFolderFile(kHelpFileName, path);
    if (FileExists(path.str()))
        LaunchFile(path);
}

void OptionsDialogLogic::OnCheckForUpdates()
{
    RunUpdateCheck();
}

void OptionsDialogLogic::OnDiagnostics()
{
    RunDiagnostics();
    // The diagnostics dialog may have changed the plug-in's state, so the status is read again.
    ShowPluginStatus();
}

void OptionsDialogLogic::OnReinstall()
{
    CDebugLogScope scope("OnBnClickedReinstallButton");
    ReinstallPlugin();
}

PdfViewerFacts OptionsDialogLogic::QueryViewer()
{
    return PdfViewerFacts::Query();
}

void OptionsDialogLogic::LaunchFile(const DString& path)
{
    ShellLaunch(DWString(path.str()).str());
}

void OptionsDialogLogic::ReinstallPlugin()
{
    KrvHitlumePluginEnabler enabler;
    enabler.Enable();
}
