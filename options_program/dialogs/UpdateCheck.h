#pragma once
// CUpdateCheck: what the update check dialog does, apart from its window. It downloads the
// published version information into memory (with a size limit) on a thread of its own, takes
// the outcome on the dialog's timer ticks, compares the released version with the installed one
// and answers the texts and button states the dialog shows. A download that fails, or a document
// that does not parse or lists no release of this product, is shown as a failure. The buttons
// hand only checked web addresses to the launcher.
//
// The download job is shared with its thread: an owner that goes away while it runs cancels it
// and leaves the job to the thread, which frees it when the download has stopped.

#include "DString.h"
#include "DWString.h"
#include "PublishedVersionInfo.h"

#include <memory>
#include <string>

class CDownloadJob;

class CUpdateCheck {
public:
    // Opens an address with the shell; 0 when it was accepted.
    using Launcher = int (*)(const wchar_t* address);

    CUpdateCheck();
    // Cancels a download that still runs; its thread ends it on its own.
    ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    // installedVersion = installed (UTF-8), then the download of sourceUrl starts. False (the
    // check then shows the failure) when the thread cannot be started.
    bool Start(const char* installed, const char* sourceUrl);
    // A timer tick: when the download has ended, its outcome is taken (compared, or failed).
    // True when the shown state changed.
    bool Poll();
    // Reads the document (length bytes), selects this product's release and compares it.
    void CheckPublishedVersion(const char* text, int64 length);

    bool IsDownloading() const;
    // The status edit's text.
    std::wstring StatusText() const;
    // The released version's label: "---" until a release was selected.
    std::wstring ReleasedVersionText() const;
    bool GetUpdateEnabled() const { return getUpdateAddress_.length() > 0; }

    // Get Update: the release's checked installer address to the launcher. 0 when launched;
    // -1 (logged, nothing launched) when there is no newer release or its address was refused.
    int GetUpdate();
    // View Release Notes: the release's checked notes address to the launcher; -1 (logged,
    // nothing launched) when there is none or it was refused.
    int ViewReleaseNotes();

    // The running download, for tests that watch its lifetime.
    std::weak_ptr<CDownloadJob> jobForTesting() const { return job_; }

    // Tests hand their own launcher; the default is ShellLaunch.
    Launcher launcher;
    // Pages above this size are refused.
    static constexpr int64 kMaxDocumentSize = 1024 * 1024;

    DWString failureText;
    PublishedVersionInfoItem selectedItem;
    DString installedVersion;
    bool newerAvailable = false;
    bool downloadFailed = false;
    bool releaseSelected = false;

private:
    void setFailed(const char* text);

    std::shared_ptr<CDownloadJob> job_;
    // Set when a newer release has a download address that passed the checks.
    DString getUpdateAddress_;
    // Why a newer release cannot be fetched; empty otherwise.
    DString downloadRefused_;
};
