#include "DownloadDialogLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingDownloadDialog : public DownloadDialogLogic {
public:
    std::vector<std::string> launched;

protected:
    void LaunchUrl(const DString& url) override { launched.push_back(url.str()); }
};

TEST(DownloadDialogLink, OpensTheDownloadFolderNotTheShownAddress)
{
    RecordingDownloadDialog dialog;
    EXPECT_STREQ(dialog.linkText.str(), DownloadDialogLogic::kProductPageUrl);
    dialog.OnLinkClicked();
    ASSERT_EQ(dialog.launched.size(), 1u);
    EXPECT_EQ(dialog.launched[0], DownloadDialogLogic::kDownloadFolderUrl);
    EXPECT_NE(dialog.launched[0], dialog.linkText.str());
}

} // namespace
