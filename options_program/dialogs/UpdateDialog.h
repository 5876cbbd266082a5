#pragma once
// CUpdateDialog: the "Update Check" dialog. It shows the installed plug-in version, downloads the
// published version information while it polls every 200 ms, then shows the released version
// and whether it is newer; Get Update and View Release Notes open the release's checked web
// addresses in the user's browser. The work is CUpdateCheck's; this class is its window.

#include "CDialog.h"
#include "DString.h"
#include "UpdateCheck.h"

class CUpdateDialog : public CDialog {
public:
    explicit CUpdateDialog(CWnd* pParent = nullptr);
    ~CUpdateDialog() override;

    // The address of the version information; the site setting's when left empty.
    DString sourceUrl;
    // The check behind the window (tests hand it a launcher of their own).
    CUpdateCheck check;

    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerMs = 200;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR timerId) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

    // The status, the released version and Get Update's state from the check.
    void UpdateStatusText();
    void OnGetUpdate();
    void OnViewReleaseNotes();

    UINT_PTR m_timerId = 0;
};

// The address of this product's published version information: the site setting (the
// application profile's "Settings\UpdateSite", else the maker's site) and its fixed path.
DString PublishedVersionInfoUrl();
