#pragma once
// CDownloadHighlighterDlg: tells the user that the viewer plug-in is missing and links to the
// product's download page; the link opens the download folder in the user's browser. Close and
// Esc end it.

#include "CDialog.h"
#include "DownloadDialogLogic.h"

class CDownloadHighlighterDlg : public CDialog {
public:
    CDownloadHighlighterDlg();
    ~CDownloadHighlighterDlg() override;

    DownloadDialogLogic& logic() { return logic_; }

protected:
    BOOL OnInitDialog() override;
    // The link's click (NM_CLICK or NM_RETURN from the link control).
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    DownloadDialogLogic logic_;
};
