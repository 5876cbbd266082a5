/*
 * Opens the download folder with the shell when the shown product-page link is clicked.
 */
#include "DownloadDialogLogic.h"

#include "DWString.h"
#include "ShellLaunch.h"

const char DownloadDialogLogic::kProductPageUrl[] = "https://www.korvane.com/lumivex";
const char DownloadDialogLogic::kDownloadFolderUrl[] = "http://download.korvane.com/lumivex/";

// The link shows the product page, but a click opens the download folder.
DownloadDialogLogic::DownloadDialogLogic() : linkText(kProductPageUrl), linkUrl(kDownloadFolderUrl) {}

DownloadDialogLogic::~DownloadDialogLogic() = default;

void DownloadDialogLogic::LaunchUrl(const DString& url)
{
    ShellLaunch(DWString(url.str()).str());
}
