/*
 * Drives Windows Installer for the plug-in package. CMsiInstaller scans the related products by
 * upgrade code, picks the package file from its folder, and runs jobs that uninstall versions and
 * install the package through free step functions. Each step builds its msiexec arguments with the
 * MsiCommandLines helpers, first creates a new log with CMsiLogFile, and runs msiexec through the
 * current CMsiexecRunner. A job must claim busy with BeginJob and release it with EndJob, whether
 * it runs on the caller's thread or on the one reusable JobThread. Status lines go to a locked
 * text, restartNeeded collects restart exit codes, and the steps rescan products afterwards.
 */
#include "MsiInstaller.h"

#include "DRegistryKey.h"
#include "DWString.h"
#include "DebugLog.h"
#include "DebugLogScope.h"
#include "FileAssociation.h"
#include "FileSystem.h"
#include "MsiCommandLines.h"
#include "MsiLogFile.h"
#include "PluginEnabler.h"
#include "ProcessLauncher.h"
#include "TextCompare.h"
#include "VersionNumber.h"

#include <memory>

const wchar_t kPackageUpgradeCode[] = L"{BABAE3D1-A618-460A-AE15-76D217F8413E}";

namespace {

// Returned when msiexec or its log file could not be started; ClassifyMsiExitCode reports it as
// Failure because it is neither 0, 3010 nor 1641.
const uint32 kNotStarted = 0xFFFFFFFF;
const char kInstallerNotFound[] = "Installer not found";
const wchar_t kPerUserEnvironment[] = L"ADOBE_READER_PLUGINS_9=c:\\Korvane_Temp";

// The one process-wide slot for a runner set through SetCurrent; null means Current falls back to
// the real runner.
CMsiexecRunner*& CurrentRunner()
{
    static CMsiexecRunner* runner = nullptr;
    return runner;
}

bool WideFileExists(const wchar_t* path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// folder, a '\' unless it ends in one or name starts with a separator, then name.
CString JoinFolder(const wchar_t* folder, const wchar_t* name)
{
    CString path(folder);
    // Example: folder "C:\App" and name "pkg.msi" give "C:\App\pkg.msi"; "C:\App\" adds no second
    // separator, and an empty folder yields just the name.
    const bool nameHasSeparator = name[0] == L'\\' || name[0] == L'/';
    if (!path.IsEmpty() && path.GetAt(path.GetLength() - 1) != L'\\' && !nameHasSeparator)
        path += L'\\';
    path += name;
    return path;
}

CString ProgramFolder()
{
    DString folder;
    GetProgramFolder(folder);
    return CString(DWString(folder.str()).str());
}

// Runs msiexec with the arguments of a step whose log file is already made; logs the command
// line and the exit code.
uint32 RunLogged(const DString& arguments)
{
    DString line("Command-line: ");
    line << arguments;
    DebugLog(line.str());
    // Going through Current lets a runner installed by SetCurrent receive the exact argument text
    // that was logged just above.
    const uint32 code = CMsiexecRunner::Current().Run(CString(DWString(arguments.str()).str()));
    line = "Return value: ";
    line.append(static_cast<unsigned int>(code));
    DebugLog(line.str());
    return code;
}

void NoteRestart(CMsiInstaller& installer, uint32 code)
{
    // Only the two restart codes set the flag and nothing here clears it, so one restart-requiring
    // step anywhere in a job keeps it true until the next BeginJob.
    if (ClassifyMsiExitCode(code) == MsiExitKind::SuccessRestartNeeded)
        installer.restartNeeded.store(true);
}

} // namespace

// ---- msiexec ----

CMsiexecRunner::~CMsiexecRunner() = default;

uint32 CMsiexecRunner::Run(const CString& arguments)
{
    CProcessLauncher launcher;
    launcher.setSystemProgram(L"msiexec.exe");
    launcher.arguments = arguments;
    // On a failed launch the exit code is not read; the launcher's lastError is logged and
    // kNotStarted returned.
    if (!launcher.launch(true, nullptr)) {
        DebugLog("Unable to start msiexec, error", launcher.lastError);
        return kNotStarted;
    }
    return static_cast<uint32>(launcher.exitCode);
}

CMsiexecRunner& CMsiexecRunner::Current()
{
    static CMsiexecRunner real;
    CMsiexecRunner* runner = CurrentRunner();
    // The real runner is a function-local static built on first call; any non-null runner set
    // through SetCurrent takes precedence over it.
    return runner ? *runner : real;
}

CMsiexecRunner* CMsiexecRunner::SetCurrent(CMsiexecRunner* runner)
{
    CMsiexecRunner* previous = CurrentRunner();
    // Returning the previous runner lets a caller restore it afterwards; passing null puts the
    // real runner back.
    CurrentRunner() = runner;
    return previous;
}

CString GetMsiexecPath()
{
    CProcessLauncher launcher;
    launcher.setSystemProgram(L"msiexec.exe");
    return launcher.program;
}

uint32 Uninstall(const wchar_t* productCode, const wchar_t* extraArguments, bool disablePluginFirst)
{
    CDebugLogScope scope("Uninstall", productCode);
    // The plug-in is disabled before msiexec starts, and only when the caller asks for it.
    if (disablePluginFirst) {
        KrvHitlumePluginEnabler enabler;
        enabler.Disable();
    }
    CMsiLogFile log;
    // Without a log file made here msiexec is not run at all, and the uninstall reports
    // kNotStarted.
    if (!log.createInTempFolder(kMsiUninstallLogPrefix))
        return kNotStarted;
    DString arguments;
    BuildMsiUninstallArguments(arguments, DString(productCode).str(), log.path().str(),
                               DString(extraArguments).str());
    return RunLogged(arguments);
}

uint32 Install(const wchar_t* packagePath, const wchar_t* extraArguments)
{
    CDebugLogScope scope("Install", packagePath);
    CMsiLogFile log;
    if (!log.createInTempFolder(kMsiInstallLogPrefix))
        return kNotStarted;
    DString arguments;
    BuildMsiInstallArguments(arguments, DString(packagePath).str(), log.path().str(), DString(extraArguments).str());
    return RunLogged(arguments);
}

// ---- package choice ----

CString GetMsiToInstall(const wchar_t* folder)
{
    DebugLog("GetMsiToInstall...");
    // bits only decides the choice when both packages or neither are present in the folder.
    const int bits = GetAssociatedAdobeVersionBits();
    DebugLog("AssocatedAdobeVersionBits", bits);
    const bool has32 = WideFileExists(JoinFolder(folder, DWString(kMsiPackage32).str()));
    const bool has64 = WideFileExists(JoinFolder(folder, DWString(kMsiPackage64).str()));
    if (has32 && !has64)
        DebugLog("Only 32-bit installer is present");
    else if (has64 && !has32)
        DebugLog("Only 64-bit installer is present");
    return CString(DWString(ChooseMsiPackage(has32, has64, bits)).str());
}

bool NoPerUserAdobeInstallPath()
{
    static const char* const kKeys[] = {
        "HKEY_CURRENT_USER\\Software\\Adobe\\Acrobat Reader\\10.0\\InstallPath",
        "HKEY_CURRENT_USER\\Software\\Adobe\\Adobe Acrobat\\10.0\\InstallPath",
        "HKEY_CURRENT_USER\\Software\\Adobe\\Acrobat Reader\\9.0\\InstallPath",
        "HKEY_CURRENT_USER\\Software\\Adobe\\Adobe Acrobat\\9.0\\InstallPath",
    };
    for (const char* path : kKeys) {
        DRegistryKey key;
        DString value;
        // A key counts only when it opens, its value reads and the value is not blank; the first
        // such key makes the answer false.
        if (key.open(nullptr, path) == 0 && key.readString("", value) == 0 && !value.isBlank())
            return false;
    }
    return true;
}

// ---- the installer ----

CMsiInstaller& CMsiInstaller::Instance()
{
    static CMsiInstaller installer;
    return installer;
}

// The default starter runs the worker at normal priority. Products are detected before the package
// path is chosen, so both are filled once construction ends.
CMsiInstaller::CMsiInstaller(const wchar_t* folder)
    : packageFolder(folder ? folder : L""), upgradeCode(kPackageUpgradeCode), ownVersion(kOwnPackageVersion),
      threadStarter([](CThreadBase& thread) { return thread.start(THREAD_PRIORITY_NORMAL); })
{
    DetectInstalledProducts();
    ChooseMsiPath();
}

CMsiInstaller::~CMsiInstaller()
{
    // The worker thread holds this as its parameter, so the object must outlive any running job.
    jobThread_.waitForEnd();
}

CString CMsiInstaller::PackageFolder() const
{
    // An empty packageFolder is resolved to the program folder on every call rather than stored.
    return packageFolder.IsEmpty() ? ProgramFolder() : packageFolder;
}

void CMsiInstaller::ChooseMsiPath()
{
    const CString folder = PackageFolder();
    DebugLog(L"Running from folder: ", folder);
    const CString name = GetMsiToInstall(folder);
    msiPath = JoinFolder(folder, name);
    DebugLog(L"MSI filename: ", msiPath);
}

void CMsiInstaller::DetectInstalledProducts()
{
    DebugLog("Detecting installed products...");
    // The old records are deleted before the rescan, so every pointer taken from products earlier
    // becomes invalid.
    products.deleteAll();
    DWStringList codes;
    EnumRelatedProducts(codes, upgradeCode);
    for (int i = 0; i < codes.count(); ++i) {
        std::unique_ptr<CMsiProductInfo> record(new CMsiProductInfo);
        products.append(record.get());
        // unique_ptr owns the record until append has taken it. A product reported as not
        // installed still stays in the list, with an empty version.
        record.release()->QueryProduct(codes.item(i));
    }
    DString versions;
    for (int64 i = 0; i < products.count(); ++i) {
        if (i > 0)
            versions << ' ';
        versions << DString(products[i]->VersionString.GetString());
        DebugLog("Found: ", versions.str());
    }
    // "Not installed" appears when no product was found, and also when every version string is
    // blank.
    if (versions.isBlank())
        versions = "Not installed";
    installedVersionsText.set(versions.str());
    DebugLog("Installed product versions: ", versions.str());
}

bool CMsiInstaller::BeginJob()
{
    bool expected = false;
    // The atomic exchange lets only one of several concurrent callers move busy from false to
    // true; every other caller returns false without touching any state.
    if (!busy.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
        DebugLog("The installer is busy: the job is not started");
        return false;
    }
    // The status and restart flag are reset only after the claim succeeds, so a running job's
    // lines are never wiped by a refused start.
    statusText.clear();
    restartNeeded.store(false);
    return true;
}

bool CMsiInstaller::WaitForJob(uint32 milliseconds)
{
    // With no worker running this returns true at once without waiting.
    if (jobThread_.isRunning())
        jobThread_.wait(milliseconds);
    return !jobThread_.isRunning();
}

bool CMsiInstaller::CanUninstall() const
{
    // The count includes products whose state query found them not installed.
    return !IsBusy() && products.count() > 0;
}

bool CMsiInstaller::CanUpgrade() const
{
    return !IsBusy() && FileExists(DString(msiPath.GetString()).str());
}

void CMsiInstaller::SetExtraArguments(const char* text)
{
    extraArguments = text ? text : "";
}

void CMsiInstaller::AppendStatusLine(const char* text)
{
    statusText.appendLine(text);
    DebugLog(text);
}

void CMsiInstaller::JobThread::run()
{
    if (procedure)
        procedure(parameter);
}

bool CMsiInstaller::StartJob(unsigned (*procedure)(void*), const char* name)
{
    if (!BeginJob())
        return false;
    // The last job has cleared busy and is on its way out.
    jobThread_.waitForEnd();
    // procedure and parameter are set only after the earlier thread has ended, so it never sees
    // them change under it.
    jobThread_.procedure = procedure;
    jobThread_.parameter = this;
    // On failure EndJob releases busy again so a later start can retry, and the status line tells
    // the dialog why nothing happened.
    if (!threadStarter(jobThread_)) {
        DebugLog("Unable to start the installer's thread for", name);
        AppendStatusLine("Unable to start the installer.");
        EndJob();
        return false;
    }
    return true;
}

bool CMsiInstaller::StartUpgrade()
{
    return StartJob(&UpgradeThreadProc, "upgrade");
}

bool CMsiInstaller::StartUninstall()
{
    return StartJob(&UninstallThreadProc, "uninstall");
}

bool CMsiInstaller::Upgrade()
{
    if (!BeginJob())
        return false;
    // The body runs on the caller's thread, blocking until every msiexec run has finished.
    RunUpgrade();
    EndJob();
    return true;
}

bool CMsiInstaller::UpgradeLeftOwnVersionOrNewer() const
{
    // Example with own version 1.20.1053: an installed 1.20.1053 or 1.21.0 gives true, only 1.19.9
    // gives false, and no products at all gives false.
    if (msiPath.IsEmpty() || !FileExists(DString(msiPath.GetString()).str()))
        return false;
    const DVersionNumber own = DVersionNumber::parse(ownVersion.str());
    for (int64 i = 0; i < products.count(); ++i) {
        if (!(DVersionNumber::parse(products[i]->VersionString.GetString()) < own))
            return true;
    }
    return false;
}

bool CMsiInstaller::UninstallAll()
{
    if (!BeginJob())
        return false;
    RunUninstallAll();
    EndJob();
    return true;
}

void CMsiInstaller::RunUpgrade()
{
    AppendStatusLine("Upgrading to newer version...");
    // The path is chosen again at the start of each run, so a package placed in the folder after
    // construction is found; without it nothing is uninstalled.
    ChooseMsiPath();
    if (!FileExists(DString(msiPath.GetString()).str())) {
        // Nothing to install: the installed versions stay.
        DebugLog("File not found");
        AppendStatusLine(kInstallerNotFound);
        return;
    }
    // Old versions go first, then the install; InstallNewVersion re-checks the file because the
    // uninstall pass can take a while.
    UninstallOldVersions(*this, true);
    InstallNewVersion(*this);
}

void CMsiInstaller::RunUninstall()
{
    // Unlike RunUninstallAll, no opening or closing status line is written here.
    UninstallOldVersions(*this, false);
}

void CMsiInstaller::RunUninstallAll()
{
    AppendStatusLine("Uninstalling...");
    UninstallOldVersions(*this, false);
    AppendStatusLine("Uninstalling...Done");
}

// ---- the steps ----

void UninstallOldVersions(CMsiInstaller& installer, bool onlyNotNewer)
{
    DebugLog("UninstallOldVersions...");
    const DVersionNumber own = DVersionNumber::parse(installer.ownVersion.str());
    // Computed once for the whole pass, it decides both whether the plug-in is disabled and which
    // extra text each uninstall receives.
    const bool disableFirst = NoPerUserAdobeInstallPath();
    const wchar_t* environment = disableFirst ? kPerUserEnvironment : L"";
    for (int64 i = 0; i < installer.products.count(); ++i) {
        const CMsiProductInfo& product = *installer.products[i];
        DebugLog(L"Found version:       ", product.VersionString);
        DebugLog(L"   Name:             ", product.InstalledProductName);
        DebugLog(L"   Product Code:     ", product.ProductCode);
        DebugLog(L"   InstallDate:      ", product.InstallDate);
        DebugLog(L"   InstallDir:       ", product.InstallLocation);
        DebugLog(L"   InstallSourceDir: ", product.InstallSource);
        // With own version 1.20.1053, an installed 1.21.0 is kept while 1.20.1053 itself and
        // anything older are uninstalled.
        if (onlyNotNewer && DVersionNumber::parse(product.VersionString.GetString()) > own)
            continue;
        DString line("Uninstalling version ");
        line << DString(product.VersionString.GetString());
        installer.AppendStatusLine(line.str());
        // A failed uninstall only produces an error status line; the loop goes on with the next
        // product.
        const uint32 code = Uninstall(product.ProductCode, environment, disableFirst);
        NoteRestart(installer, code);
        DString result;
        FormatUninstallResult(result, code);
        installer.AppendStatusLine(result.str());
    }
    DebugLog("UninstallOldVersions...Done");
    // The loop walked the list from before the pass; the rescan makes products and
    // installedVersionsText show what actually remains.
    installer.DetectInstalledProducts();
}

void InstallNewVersion(CMsiInstaller& installer)
{
    DebugLog("Installing new version...");
    installer.ChooseMsiPath();
    if (!FileExists(DString(installer.msiPath.GetString()).str())) {
        DebugLog("File not found");
        installer.AppendStatusLine(kInstallerNotFound);
        return;
    }
    installer.AppendStatusLine("Installing new version...");
    const uint32 code = Install(installer.msiPath, DWString(installer.extraArguments.str()).str());
    NoteRestart(installer, code);
    DString result;
    FormatInstallResult(result, code);
    installer.AppendStatusLine(result.str());
    // A rescan runs after any msiexec run, whatever its exit code, so the version text shows the
    // outcome.
    installer.DetectInstalledProducts();
}

unsigned UpgradeThreadProc(void* parameter)
{
    auto* installer = static_cast<CMsiInstaller*>(parameter);
    installer->RunUpgrade();
    // EndJob runs last, after the body, so busy stays set until every step and rescan is done; the
    // thread may still be exiting, which StartJob waits for.
    installer->EndJob();
    return 0;
}

unsigned UninstallThreadProc(void* parameter)
{
    auto* installer = static_cast<CMsiInstaller*>(parameter);
    installer->RunUninstall();
    installer->EndJob();
    return 0;
}
