#include "HighlightingStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HighlightingStatusText, FirstLineThatAppliesInTableOrder)
{
    const std::string notAdobe =
        "PDF hit highlighting is not supported because your default PDF viewer is not Adobe Reader or Adobe Acrobat.";
    const std::string newerNeeded =
        "The plug-in to enable hit highlighting is installed, but a newer version is needed to highlight hits in this "
        "version of Adobe Reader or Adobe Acrobat. Click \"Check for Updates...\" to check for a newer version.";
    struct Case {
        bool isAdobe;
        uint32 major;
        bool installed;
        bool enabled;
        uint32 arVersion;
        std::string expected;
    } cases[] = {
        {true, 0, true, true, 25, notAdobe},
        // Another program, even one with version information.
        {false, 11, true, true, 25, notAdobe},
        {true, 11, true, true, 11, "PDF hit highlighting is enabled."},
        {true, 9, true, true, 11, "PDF hit highlighting is enabled."},
        {true, 9, false, false, 10, "Viewer 9.0 supports PDF hit highlighting without a plug-in."},
        {true, 11, false, false, 10, "The plug-in to enable hit highlighting is not installed."},
        {true, 26, true, true, 25, newerNeeded},
        {true, 12, true, false, 11, newerNeeded},
        {true, 11, true, false, 11, "PDF hit highlighting is not enabled."},
        // Versions compare unsigned.
        {true, 0x80000000u, true, true, 25, newerNeeded},
    };
    for (const Case& c : cases) {
        PdfViewerFacts viewer;
        viewer.isAdobe = c.isAdobe;
        viewer.majorVersion = c.major;
        viewer.displayName = "Viewer 9.0";
        KrvHitlumePluginRegistryStatus status;
        status.installed = c.installed;
        status.Enabled = c.enabled;
        status.ArVersion = c.arVersion;
        DString text("old text");
        FormatHighlightingStatus(text, viewer, status);
        EXPECT_EQ(std::string(text.str()), c.expected) << c.isAdobe << " " << c.major << " " << c.installed << c.enabled
                                                       << " " << c.arVersion;
    }
}

TEST(HighlightingStatusText, VersionLineWithAndWithoutBitness)
{
    KrvHitlumePluginRegistryStatus status;
    DString text;
    FormatPluginVersionText(text, status, true);
    EXPECT_STREQ(text.str(), "Korvane Lumivex");
    status.Version.assign(L"1.20.1053");
    status.Is64Bit = true;
    FormatPluginVersionText(text, status, true);
    EXPECT_STREQ(text.str(), "Korvane Lumivex 1.20.1053 64-bit");
    FormatPluginVersionText(text, status, false);
    EXPECT_STREQ(text.str(), "Korvane Lumivex 1.20.1053");
}

} // namespace
