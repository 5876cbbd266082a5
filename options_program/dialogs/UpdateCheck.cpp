/*
 * Runs one update check and turns its outcome into what the dialog shows. Start fills the shared
 * download job and hands it to a thread that deletes itself when done. Poll, called on each timer
 * tick, waits for the job's done flag, then takes the page or the error and resets the job.
 * CheckPublishedVersion turns the page into a selected release, a newer flag and a checked
 * download address. The text and enable queries only read the flags these leave, and GetUpdate and
 * ViewReleaseNotes hand only addresses that passed the UpdateRules checks to the launcher.
 */
#include "UpdateCheck.h"

#include "DebugLog.h"
#include "DownloadJob.h"
#include "JobThread.h"
#include "ShellLaunch.h"
#include "UpdateRules.h"
#include "UrlForLog.h"

namespace {

const wchar_t kDownloadingText[] = L"Downloading version information";
const wchar_t kNewerText[] = L"A newer version is available";
const wchar_t kLatestText[] = L"You have the latest version.";
const wchar_t kNoVersionText[] = L"---";

// Runs one download on a thread of its own that holds the job until the download ends; the
// thread object deletes itself afterwards.
class SharedDownloadRun : public CThreadBase {
public:
    // The thread keeps its own reference to the job, so the job outlives a CUpdateCheck that is
    // destroyed mid-download; deleteWhenDone makes the thread object free itself after run
    // returns.
    explicit SharedDownloadRun(std::shared_ptr<CDownloadJob> job) : job_(std::move(job)) { deleteWhenDone = true; }
    void run() override
    {
        job_->run();
        // Dropping this reference lets the job be freed as soon as the download ends if the owner
        // is already gone; while the owner lives, its own reference keeps the job.
        job_.reset();
    }

private:
    std::shared_ptr<CDownloadJob> job_;
};

// Nothing is built when logging is off, so an address costs nothing in a normal run.
void LogAddress(const char* label, const char* address)
{
    if (!IsDebugLogOn())
        return;
    DString line(label);
    AppendUrlForLog(line, address);
    DebugLog(line.str());
}

} // namespace

CUpdateCheck::CUpdateCheck() : launcher(&ShellLaunch), job_(std::make_shared<CDownloadJob>())
{
}

// The destructor only asks the job to cancel and does not wait; the thread's shared_ptr keeps the
// job alive until run returns.
CUpdateCheck::~CUpdateCheck()
{
    if (job_->running.load(std::memory_order_acquire)) {
        DebugLog("Update check closed during its download; the download is cancelled");
        job_->cancel();
    }
}

// A null installed version or URL becomes an empty string. The job is reset and filled before
// running is set and the thread starts, so the thread never sees a half-configured job.
bool CUpdateCheck::Start(const char* installed, const char* sourceUrl)
{
    installedVersion = installed ? installed : "";
    job_->reset();
    job_->url = sourceUrl ? sourceUrl : "";
    job_->targetFile.clear(); // the document stays in memory
    job_->maxPageSize = kMaxDocumentSize;
    LogAddress("Source Url:           ", job_->url.str());
    // The release store pairs with the acquire loads in IsDownloading and the destructor.
    job_->running.store(true, std::memory_order_release);
    auto* run = new SharedDownloadRun(job_);
    // The thread object never ran, so it is deleted here; the reason is recorded on the job.
    if (!run->start()) {
        delete run;
        job_->setFailed("Unable to download the version information", "(the download thread could not be started)");
        return false;
    }
    return true;
}

bool CUpdateCheck::IsDownloading() const
{
    // Downloading means started and not yet finished, so the status shows the downloading text
    // only in between.
    return job_->running.load(std::memory_order_acquire) && !job_->done.load(std::memory_order_acquire);
}

// Returns false on every tick until the job reports done; the outcome is then taken once and the
// job is reset.
bool CUpdateCheck::Poll()
{
    if (!job_->done.load(std::memory_order_acquire))
        return false;
    if (job_->ok()) {
        DebugLog("Download OK");
        CheckPublishedVersion(job_->page.str(), job_->page.length());
    } else {
        DebugLog("Download failed:", job_->statusText.str());
        setFailed(job_->statusText.str());
    }
    job_->reset();
    return true;
}

// Clearing newerAvailable and the Get Update address disables Get Update even after an earlier
// success; releaseSelected and selectedItem are left as they were.
void CUpdateCheck::setFailed(const char* text)
{
    failureText = DWString::fromUtf8(text);
    downloadFailed = true;
    newerAvailable = false;
    getUpdateAddress_.clear();
}

void CUpdateCheck::CheckPublishedVersion(const char* text, int64 length)
{
    CPublishedVersionInfo info;
    const int loaded = info.loadText(text, length);
    DString problem;
    // Any nonzero answer means the document cannot be used; problem holds the text that is shown
    // as the failure.
    if (SelectProductItem(info, loaded, selectedItem, problem) != 0) {
        DebugLog("Version information not used:", problem.str());
        setFailed(problem.str());
        return;
    }
    releaseSelected = true;
    downloadFailed = false;
    // Compared by major, minor, then build: installed "1.20.1053" against released "1.21.0" gives
    // newer.
    newerAvailable = IsNewerRelease(installedVersion.str(), selectedItem.Version.str());
    DebugLog("Released version:", selectedItem.Version.str());
    // Both the address and the refusal are cleared before they are rebuilt, so nothing from an
    // earlier check lingers. The address is built only for a newer release, so Get Update stays
    // disabled when the installed version is current.
    getUpdateAddress_.clear();
    downloadRefused_.clear();
    if (newerAvailable && !MakeDownloadAddress(selectedItem, getUpdateAddress_, downloadRefused_))
        DebugLog("Download address refused:", downloadRefused_.str());
}

// The first case that applies wins: downloading, failure, no release yet (empty), up to date,
// newer but address refused, newer.
std::wstring CUpdateCheck::StatusText() const
{
    if (IsDownloading())
        return kDownloadingText;
    if (downloadFailed)
        return failureText.str();
    if (!releaseSelected)
        return L"";
    if (!newerAvailable)
        return kLatestText;
    if (!downloadRefused_.isEmpty())
        return std::wstring(kNewerText) + L", but its download address was refused.";
    return kNewerText;
}

std::wstring CUpdateCheck::ReleasedVersionText() const
{
    if (!releaseSelected)
        return kNoVersionText;
    return DWString::fromUtf8(selectedItem.Version.str()).str();
}

// An address exists only when CheckPublishedVersion built it for a newer release. The launcher's 0
// maps to 0 and any other answer to -1.
int CUpdateCheck::GetUpdate()
{
    if (getUpdateAddress_.isEmpty()) {
        DebugLog("Get Update: no newer release with a usable download address");
        return -1;
    }
    LogAddress("Get Update: ", getUpdateAddress_.str());
    return launcher(DWString::fromUtf8(getUpdateAddress_.str()).str()) == 0 ? 0 : -1;
}

// Unlike Get Update, this is not tied to a newer release. It depends only on whether
// selectedItem's ReleaseNotesUrl passes IsWebAddress.
int CUpdateCheck::ViewReleaseNotes()
{
    DString address, problem;
    if (!MakeReleaseNotesAddress(selectedItem, address, problem)) {
        DebugLog("Release notes address refused:", problem.str());
        return -1;
    }
    LogAddress("View Release Notes: ", address.str());
    return launcher(DWString::fromUtf8(address.str()).str()) == 0 ? 0 : -1;
}
