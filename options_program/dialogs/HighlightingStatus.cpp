/*
 * Builds the status, viewer and version texts from facts about the ".pdf" viewer and the plug-in's
 * registry record. PdfViewerFacts copies what the texts need from a ".pdf" association query.
 * FormatHighlightingStatus picks the first status line that applies. VersionRecord chooses the
 * record whose version FormatPluginVersionText shows.
 */
#include "HighlightingStatus.h"

#include "FileAssociation.h"

PdfViewerFacts PdfViewerFacts::From(const CPdfAssociation& association)
{
    PdfViewerFacts facts;
    facts.isAdobe = association.isAdobe;
    // An invalid version gives 0, which FormatHighlightingStatus reports as an unsupported viewer.
    facts.majorVersion = association.versionInfo.valid ? association.versionInfo.major : 0;
    facts.displayName = association.displayName;
    facts.description = association.description;
    return facts;
}

PdfViewerFacts PdfViewerFacts::Query()
{
    const CPdfAssociation association;
    return From(association);
}

void FormatHighlightingStatus(DString& text, const PdfViewerFacts& viewer, KrvHitlumePluginRegistryStatus status)
{
    const uint32 v = viewer.majorVersion;
    // Working needs an installed, enabled plug-in recorded for at least the viewer's major
    // version; viewer 11 with ArVersion 10 is not working.
    const bool working = status.installed && status.Enabled && status.ArVersion >= v;
    // The order matters: a non-Adobe viewer or an unknown version is reported before anything
    // about the plug-in.
    if (v == 0 || !viewer.isAdobe)
        text = "PDF hit highlighting is not supported because your default PDF viewer is not Adobe Reader or "
               "Adobe Acrobat.";
    else if (working && status.NeedReinstall())
        text = status.GetStatusText(KrvHitlumePluginRegistryStatus::kReinstallNeeded);
    else if (working)
        text = "PDF hit highlighting is enabled.";
    else if (v < 10) {
        // A viewer below major version 10 whose plug-in is not working gets this line, for example
        // version 9.
        text = viewer.displayName;
        text << " supports PDF hit highlighting without a plug-in.";
    } else if (!status.installed)
        text = "The plug-in to enable hit highlighting is not installed.";
    else if (status.ArVersion < v)
        text = "The plug-in to enable hit highlighting is installed, but a newer version is needed to highlight "
               "hits in this version of Adobe Reader or Adobe Acrobat. Click \"Check for Updates...\" to check "
               "for a newer version.";
    else
        text = "PDF hit highlighting is not enabled.";
}

void FormatHighlightingStatus(DString& text, const CPdfAssociation& association,
                              const KrvHitlumePluginRegistryStatus& status)
{
    FormatHighlightingStatus(text, PdfViewerFacts::From(association), status);
}

void FormatPluginVersionText(DString& text, const KrvHitlumePluginRegistryStatus& status, bool withBitness)
{
    text = "Korvane Lumivex";
    // Without a recorded version the text is the name alone, even when bitness is asked for.
    if (status.Version.isEmpty())
        return;
    text << " " << status.Version.str();
    if (withBitness)
        text << (status.Is64Bit ? " 64-bit" : " 32-bit");
}

KrvHitlumePluginRegistryStatus VersionRecord(const KrvHitlumePluginRegistryStatus& status)
{
    if (!status.Version.isEmpty())
        return status;
    KrvHitlumePluginRegistryStatus record32;
    record32.setKeyPath(status.keyPath().str());
    // The same key is read in the 32-bit view; that record is used only when it holds a version.
    if (record32.Read32(false) && !record32.Version.isEmpty())
        return record32;
    return status;
}
