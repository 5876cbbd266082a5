// Status codes over an installed viewer whose plug_ins folder holds the plug-in, so that no
// reinstall is pending: the viewer's major version against the highest one the plug-in supports.

#include "PluginRegistryStatus.h"

#include "TestFolder.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PluginStatusCodes, FollowTheViewerVersionAndTheRecord)
{
    TestFolder root;
    ViewerInstallation installation;
    ViewerProduct reader;
    reader.folder = root.file("Reader");
    installation.add(reader);
    const std::string copy = reader.folder + "\\plug_ins\\krvhitlume.api";
    WriteFileBytes(copy, "plug-in");

    const struct {
        bool installed;
        bool enabled;
        uint32 arVersion;
        uint32 viewer;
        int code;
    } cases[] = {
        {true, true, 11, 0, KrvHitlumePluginRegistryStatus::kNoHighlighting},
        {false, false, 10, 9, KrvHitlumePluginRegistryStatus::kNoPluginNeeded},
        {false, false, 10, 11, KrvHitlumePluginRegistryStatus::kPluginNeeded},
        {true, true, 20, 25, KrvHitlumePluginRegistryStatus::kNewerPluginNeeded},
        {true, false, 11, 11, KrvHitlumePluginRegistryStatus::kDisabled},
        {true, true, 11, 11, KrvHitlumePluginRegistryStatus::kOk},
        {true, true, 24, 11, KrvHitlumePluginRegistryStatus::kOk},
        {true, true, 11, 12, KrvHitlumePluginRegistryStatus::kNewerPluginNeeded},
        {true, true, 10, 9, KrvHitlumePluginRegistryStatus::kOk},
        {false, false, 24, 24, KrvHitlumePluginRegistryStatus::kPluginNeeded},
    };
    for (const auto& c : cases) {
        KrvHitlumePluginRegistryStatus status;
        status.Is64Bit = true;
        status.installed = c.installed;
        status.Enabled = c.enabled;
        status.ArVersion = c.arVersion;
        EXPECT_EQ(status.GetStatus(c.viewer), c.code)
            << c.installed << c.enabled << " plug-in up to " << c.arVersion << ", viewer " << c.viewer;
    }

    // A viewer of the other bitness never gets the plug-in, so it never asks for a reinstall; the
    // same viewer without the copy does.
    ViewerProduct acrobat;
    acrobat.product = "Adobe Acrobat";
    acrobat.version = "2017";
    acrobat.folder = root.file("Acrobat");
    acrobat.program = "Acrobat.exe";
    acrobat.view = KEY_WOW64_32KEY;
    acrobat.is64Bit = false;
    installation.add(acrobat);
    KrvHitlumePluginRegistryStatus status;
    status.Is64Bit = true;
    status.installed = status.Enabled = true;
    status.ArVersion = 11;
    EXPECT_EQ(status.GetStatus(11), KrvHitlumePluginRegistryStatus::kOk) << status.reinstallList.str();
    ASSERT_TRUE(DeleteFileW(DWString(copy.c_str()).str()));
    EXPECT_EQ(status.GetStatus(11), KrvHitlumePluginRegistryStatus::kReinstallNeeded);
    EXPECT_STREQ(status.reinstallList.str(), "Acrobat Reader DC ");
}

} // namespace
