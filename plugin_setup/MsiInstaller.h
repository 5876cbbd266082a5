#pragma once
// CMsiInstaller: upgrades and removes the plug-in package through Windows Installer. It finds
// the installed versions by the package's upgrade code, uninstalls old versions, installs the
// package that lies beside the program and runs msiexec (from the system folder) with a verbose
// log for each step. A job runs on the calling thread or on one worker thread while busy is set;
// the progress lines in statusText are for a dialog that polls them.

#include "CString.h"
#include "DPtrArray.h"
#include "DString.h"
#include "JobThread.h"
#include "LockedText.h"
#include "MsiProductInfo.h"
#include "Types.h"

#include <atomic>
#include <functional>

// The package's upgrade code, shared by both bitnesses and every version.
extern const wchar_t kPackageUpgradeCode[];

// Runs msiexec with the arguments and waits for it; its exit code, 0xFFFFFFFF when it could not
// be started. The process has one current runner; tests put a fake one in place.
class CMsiexecRunner {
public:
    virtual ~CMsiexecRunner();
    virtual uint32 Run(const CString& arguments);
    // The runner in use (the real one unless a test set another).
    static CMsiexecRunner& Current();
    // Makes runner current (null: the real one again); the previous one.
    static CMsiexecRunner* SetCurrent(CMsiexecRunner* runner);
};

// msiexec.exe in the system folder: the only program the installer starts.
CString GetMsiexecPath();

// The package name to take from folder: the only one present, else by the associated viewer's
// bitness ("KorvaneLumivex64.msi" for 64, else "KorvaneLumivex.msi").
CString GetMsiToInstall(const wchar_t* folder);
// True unless one of the per-user viewer 9 and 10 InstallPath values holds text.
bool NoPerUserAdobeInstallPath();
// msiexec /x productCode with a verbose log "Korvane_krvhitlume_Uninstall_<UTC>.log" in the
// user's temporary folder and a basic interface; disablePluginFirst takes the plug-in out of the
// viewers first. The exit code; 0xFFFFFFFF when msiexec or its log file could not be started.
uint32 Uninstall(const wchar_t* productCode, const wchar_t* extraArguments, bool disablePluginFirst);
// msiexec /i "packagePath" with the log "Korvane_krvhitlume_Install_<UTC>.log"; without extra
// arguments msiexec shows its full interface. The exit code as for Uninstall.
uint32 Install(const wchar_t* packagePath, const wchar_t* extraArguments);

class CMsiInstaller {
public:
    // The process's installer, made on first use.
    static CMsiInstaller& Instance();

    // Detects the installed products and picks the package from packageFolder (null or empty:
    // the program's folder).
    explicit CMsiInstaller(const wchar_t* packageFolder = nullptr);
    // Waits for a running job.
    ~CMsiInstaller();
    CMsiInstaller(const CMsiInstaller&) = delete;
    CMsiInstaller& operator=(const CMsiInstaller&) = delete;

    // Refills products and installedVersionsText ("Not installed" when there is none).
    void DetectInstalledProducts();

    // Start a job on the worker thread. False, with busy unchanged, while a job runs; false,
    // busy cleared and logged, when the thread cannot start.
    bool StartUpgrade();
    bool StartUninstall();
    // The same jobs on the calling thread; false (nothing done) while another job runs.
    // Upgrade: "Upgrading to newer version...", then, when the package is present, the versions
    // up to the program's own uninstalled and the package installed; without a package only
    // "Installer not found" and nothing is uninstalled.
    bool Upgrade();
    // "Uninstalling...", every installed version uninstalled, "Uninstalling...Done".
    bool UninstallAll();
    // After an upgrade: the package was found and a version at least as new as ownVersion is
    // installed, whether the package installed it or refused to go over a newer one.
    bool UpgradeLeftOwnVersionOrNewer() const;

    // Not busy and at least one related product.
    bool CanUninstall() const;
    // Not busy and the package file exists.
    bool CanUpgrade() const;

    // Claims the installer for a job: false when busy; else statusText cleared, restartNeeded
    // cleared and busy set.
    bool BeginJob();
    void EndJob() { busy.store(false, std::memory_order_release); }
    bool IsBusy() const { return busy.load(std::memory_order_acquire); }
    // Waits at most milliseconds for a worker job; true when none runs any more.
    bool WaitForJob(uint32 milliseconds);

    void SetExtraArguments(const char* text);
    // Appends the line to statusText and writes it to the debug log.
    void AppendStatusLine(const char* text);

    // The package folder in use; msiPath = it joined with GetMsiToInstall's answer.
    CString PackageFolder() const;
    void ChooseMsiPath();

    // The bodies of the jobs, run while busy is held (the thread procedures call them).
    void RunUpgrade();
    void RunUninstall();
    void RunUninstallAll();

    std::atomic<bool> busy {false};
    CLockedText statusText;
    CLockedText installedVersionsText;
    DRecordPtrArray<CMsiProductInfo> products {8};
    CString msiPath;
    DString extraArguments;
    // Empty: the program's folder.
    CString packageFolder;
    // The upgrade code whose products are handled.
    CString upgradeCode;
    // The version up to which an upgrade uninstalls ("1.20.1053", the program's own).
    DString ownVersion;
    // A step of the last job ended with 3010 or 1641: Windows must restart to finish.
    std::atomic<bool> restartNeeded {false};
    // Starts the worker thread; tests replace it to see a start that fails.
    std::function<bool(CThreadBase&)> threadStarter;

private:
    class JobThread : public CThreadBase {
    public:
        void run() override;
        unsigned (*procedure)(void*) = nullptr;
        void* parameter = nullptr;
    };

    bool StartJob(unsigned (*procedure)(void*), const char* name);

    JobThread jobThread_;
};

// Uninstalls the related products in order; with onlyNotNewer those newer than ownVersion are
// kept. A failed uninstall does not stop the pass. Detects the products again at the end.
void UninstallOldVersions(CMsiInstaller& installer, bool onlyNotNewer);
// Installs msiPath when it exists ("Installer not found" otherwise); detects again after a run.
void InstallNewVersion(CMsiInstaller& installer);
// The worker threads' bodies; the parameter is the installer. They end the job (busy cleared).
unsigned UpgradeThreadProc(void* installer);
unsigned UninstallThreadProc(void* installer);
