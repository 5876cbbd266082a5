#pragma once
// What the download dialog does, apart from its window: it shows the product's page as a link
// and, when the link is clicked, opens the download folder (not the shown address) in the user's
// browser.

#include "DString.h"

class DownloadDialogLogic {
public:
    static const char kProductPageUrl[];
    static const char kDownloadFolderUrl[];

    DownloadDialogLogic();
    virtual ~DownloadDialogLogic();

    // Opens linkUrl with the shell.
    void OnLinkClicked() { LaunchUrl(linkUrl); }

    // The link's text and the address it opens.
    DString linkText;
    DString linkUrl;

protected:
    virtual void LaunchUrl(const DString& url);
};
