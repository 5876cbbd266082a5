#pragma once
// The texts that tell the user whether hit highlighting works with the default PDF viewer: the
// status line, the viewer line and the plug-in version line of the options and diagnostics
// dialogs.

#include "DString.h"
#include "PluginRegistryStatus.h"
#include "Types.h"

class CPdfAssociation;

// What the status texts need to know about the program that opens ".pdf".
struct PdfViewerFacts {
    bool isAdobe = false;
    // The major version of the program's version information; 0 when unknown.
    uint32 majorVersion = 0;
    // Product name and version ("Adobe Acrobat Reader DC 11.0"), and the same with its bitness.
    DString displayName;
    DString description;

    // The facts of a finished ".pdf" association query.
    static PdfViewerFacts From(const CPdfAssociation& association);
    // Runs the ".pdf" association query now.
    static PdfViewerFacts Query();
};

// text = the first line that applies to the viewer and the plug-in's registry status: an
// unsupported viewer, the reinstall notice, enabled, a viewer that needs no plug-in, not
// installed, a newer plug-in needed, or not enabled. The status is a copy: the reinstall notice
// is built in it.
void FormatHighlightingStatus(DString& text, const PdfViewerFacts& viewer, KrvHitlumePluginRegistryStatus status);
void FormatHighlightingStatus(DString& text, const CPdfAssociation& association,
                              const KrvHitlumePluginRegistryStatus& status);

// "Korvane Lumivex " + the recorded version, with " 64-bit" or " 32-bit" when withBitness is set.
// A record without a version is no installation for this text: "Korvane Lumivex" alone.
void FormatPluginVersionText(DString& text, const KrvHitlumePluginRegistryStatus& status, bool withBitness);

// The record whose version the version text shows: status (already read) when it has a version,
// else the 32-bit view's record of its key when that has one (a 32-bit package's record beside a
// key that only a 64-bit program wrote into), else status.
KrvHitlumePluginRegistryStatus VersionRecord(const KrvHitlumePluginRegistryStatus& status);
