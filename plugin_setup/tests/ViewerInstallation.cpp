/*
 * Builds a throwaway viewer installation for the plug-in setup tests, in the registry under
 * HKEY_LOCAL_MACHINE and in the file system, and removes it again. add, associatePdf and
 * recordHighlighter write keys, values, folders and file copies. Each of them first notes what it
 * is about to create in keys_, emptyKeys_ or folders_. The destructor walks those lists in reverse
 * and puts back the .pdf default value saved by the first associatePdf call. The free helpers read
 * back the state the code under test leaves behind: the status report, policy flags, the
 * user-agent tag and file times.
 */
#include "ViewerInstallation.h"

#include "DWString.h"
#include "FileSystem.h"
#include "PluginEnabler.h"
#include "PluginRegistryStatus.h"
#include "RegistryKeyHandle.h"
#include "DRegistryKey.h"
#include "TestFolder.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

const char kAdobeKey[] = "Software\\Adobe";
const char kPoliciesKey[] = "Software\\Policies\\Adobe";
const char kPdfClassKey[] = "Software\\Classes\\.pdf";
// ProgId that the .pdf association points at; its own key under Software\Classes is deleted again
// when the installation goes.
const char kPdfProgId[] = "KrvTest.PdfFile";
// The highlighter's status key. RemoveHighlighterStatus clears it from both machine views and from
// the current user.
const char kStatusKey[] = "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api";

// Narrow-to-wide conversion for the wide registry and file APIs.
std::wstring W(const std::string& text)
{
    return DWString(text.c_str()).str();
}

// Deletes the last component of path with everything below it, through a handle on its parent. For
// "Software\A\B" it opens "Software\A" and deletes "B". When the parent can't be opened, nothing
// happens. view picks the 32- or 64-bit registry view.
void DeleteTree(HKEY root, const std::string& path, REGSAM view)
{
    const size_t slash = path.rfind('\\');
    RegistryKeyHandle parent;
    if (RegOpenKeyExW(root, W(path.substr(0, slash)).c_str(), 0, KEY_ALL_ACCESS | view, parent.put()) == ERROR_SUCCESS)
        RegDeleteTreeW(parent.get(), W(path.substr(slash + 1)).c_str());
}

// Deletes the key only when it holds neither subkeys nor values (RegDeleteKeyEx takes values along).
void DeleteKeyIfEmpty(HKEY root, const std::string& path, REGSAM view)
{
    RegistryKeyHandle key;
    if (RegOpenKeyExW(root, W(path).c_str(), 0, KEY_READ | view, key.put()) != ERROR_SUCCESS)
        return;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        subkeys != 0 || values != 0)
        return;
    // The handle is closed before the key is deleted by name, so no open handle into the key
    // remains.
    key.reset();
    RegDeleteKeyExW(root, W(path).c_str(), view, 0);
}

// The user-agent tag's key path below HKEY_LOCAL_MACHINE.
std::string BelowMachine(const char* path)
{
    // Drops everything up to and including the first backslash, so "ROOT\Software\X" becomes
    // "Software\X".
    const std::string text = path;
    return text.substr(text.find('\\') + 1);
}

} // namespace

std::string ReadFileBytes(const std::string& path)
{
    return TestFolder::ReadBytes(path);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    TestFolder::WriteBytes(path, bytes);
}

bool PathExists(const std::string& path)
{
    // True for both files and folders; any attribute query failure counts as missing.
    return GetFileAttributesW(W(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ViewerInstallation::ViewerProgram()
{
    return KRV_VIEWER_EXE;
}

std::string ViewerInstallation::PluginFile()
{
    return KRV_PLUGIN_API;
}

void RemoveHighlighterStatus()
{
    // The key and its parents, where nothing else is left in them.
    const char* const parents[] = {"Software\\Korvane Corp.\\Korvane\\PlugIns", "Software\\Korvane Corp.\\Korvane",
                                   "Software\\Korvane Corp."};
    // Each machine view is cleaned separately. The parents run from deepest to shallowest, so each
    // one can be empty once its child is gone.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        DeleteTree(HKEY_LOCAL_MACHINE, kStatusKey, view);
        for (const char* parent : parents)
            DeleteKeyIfEmpty(HKEY_LOCAL_MACHINE, parent, view);
    }
    // The per-user copy has no registry view, so 0 is passed.
    DeleteTree(HKEY_CURRENT_USER, kStatusKey, 0);
    for (const char* parent : parents)
        DeleteKeyIfEmpty(HKEY_CURRENT_USER, parent, 0);
    // Only the tag value goes; the keys holding it stay.
    for (const char* key : {kUserAgentTagKey, kUserAgentTagKey32})
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, W(BelowMachine(key)).c_str(), W(kUserAgentTag).c_str());
}

ViewerInstallation::~ViewerInstallation()
{
    // Version keys are deleted whole, newest first.
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key)
        DeleteTree(HKEY_LOCAL_MACHINE, key->path, key->view);
    // Longest path first, so a child such as the product key is removed before its parent, which
    // only then can be empty. add pushes the same shared parents again for each product; the
    // repeats find no key and return.
    std::sort(emptyKeys_.begin(), emptyKeys_.end(),
              [](const CreatedKey& a, const CreatedKey& b) { return a.path.size() > b.path.size(); });
    for (const CreatedKey& key : emptyKeys_)
        DeleteKeyIfEmpty(HKEY_LOCAL_MACHINE, key.path, key.view);
    // The .pdf state is touched only if associatePdf ran.
    if (associated_) {
        RegistryKeyHandle pdf;
        // A saved default value is written back. When there was none, or the key can't be opened
        // for writing, the whole .pdf class key is deleted.
        if (hadPdfClass_ && RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kPdfClassKey).c_str(), 0, KEY_SET_VALUE,
                                          pdf.put()) == ERROR_SUCCESS)
            RegSetValueExW(pdf.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(oldPdfClass_.c_str()),
                           static_cast<DWORD>((oldPdfClass_.size() + 1) * sizeof(wchar_t)));
        else
            DeleteTree(HKEY_LOCAL_MACHINE, kPdfClassKey, 0);
        DeleteTree(HKEY_LOCAL_MACHINE, std::string("Software\\Classes\\") + kPdfProgId, 0);
    }
    RemoveHighlighterStatus();
    // Each entry is the topmost folder this object created, so removing it takes all it made
    // below. Newest goes first.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
        TestFolder::RemoveTree(DWString(folder->c_str()));
}

void ViewerInstallation::createKey(const std::string& path, REGSAM view)
{
    RegistryKeyHandle key;
    // Opens the key or creates it with any missing parents. On failure, ASSERT_EQ returns from
    // this void helper after reporting the path.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS)
        << path;
}

void ViewerInstallation::setString(const std::string& path, REGSAM view, const char* name, const std::string& value)
{
    RegistryKeyHandle key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS)
        << path;
    // The byte size counts the terminating wide char: "abc" gives 4 wchar_t, or 8 bytes.
    const std::wstring text = W(value);
    // A null name writes the key's default value.
    ASSERT_EQ(RegSetValueExW(key.get(), name ? W(name).c_str() : nullptr, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

void ViewerInstallation::setDword(const std::string& path, REGSAM view, const char* name, DWORD value)
{
    RegistryKeyHandle key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS)
        << path;
    ASSERT_EQ(RegSetValueExW(key.get(), W(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS);
}

void ViewerInstallation::trackNewFolder(const std::string& folder)
{
    // A folder that already exists is never tracked, so the destructor leaves folders it did not
    // make.
    if (PathExists(folder))
        return;
    // The topmost missing folder goes afterwards.
    std::string top = folder;
    // Walks up while the parent is missing. For C:\a\b\c with only C:\a present, top goes from
    // C:\a\b\c to C:\a\b and stops, since C:\a exists.
    for (size_t slash = top.rfind('\\'); slash != std::string::npos && !PathExists(top.substr(0, slash));
         slash = top.rfind('\\'))
        top = top.substr(0, slash);
    folders_.push_back(top);
}

std::string ViewerInstallation::add(const ViewerProduct& product)
{
    // Tracking comes before MakeDirectoryTree, because afterwards the folders would already exist.
    trackNewFolder(product.folder);
    MakeDirectoryTree((product.folder + "\\plug_ins").c_str());
    std::string program = product.folder;
    if (!product.program.empty()) {
        program += "\\" + product.program;
        // The built viewer is copied under the product's file name; FALSE overwrites an existing
        // copy.
        EXPECT_TRUE(CopyFileW(W(ViewerProgram()).c_str(), W(program).c_str(), FALSE)) << program;
    }

    const std::string productKey = std::string(kAdobeKey) + "\\" + product.product;
    const std::string versionKey = productKey + "\\" + product.version;
    // The root and product keys are removed only when empty, so other products' keys below them
    // survive. The version key is this object's own and goes entirely.
    emptyKeys_.push_back({kAdobeKey, product.view});
    emptyKeys_.push_back({productKey, product.view});
    keys_.push_back({versionKey, product.view});
    createKey(versionKey + "\\InstallPath", product.view);
    if (product.installPathValue)
        setString(versionKey + "\\InstallPath", product.view, nullptr, product.folder);
    // Installer values are always written, creating that key even when no extra flags are set.
    setDword(versionKey + "\\Installer", product.view, "Is64bitProduct", product.is64Bit ? 1 : 0);
    if (product.disableMaintenance)
        setDword(versionKey + "\\Installer", product.view, "DisableMaintenance", 1);

    if (product.policyVersionKey) {
        const std::string policyProduct = std::string(kPoliciesKey) + "\\" + product.product;
        const std::string policyVersion = policyProduct + "\\" + product.version;
        // Policy keys use view 0, the process's own registry view, unlike the product keys.
        emptyKeys_.push_back({kPoliciesKey, 0});
        emptyKeys_.push_back({policyProduct, 0});
        keys_.push_back({policyVersion, 0});
        createKey(product.featureLockDown ? policyVersion + "\\FeatureLockDown" : policyVersion, 0);
    }
    return program;
}

void ViewerInstallation::associatePdf(const std::string& program, const std::string& arguments)
{
    // Only the first call saves the earlier association; later calls overwrite it without saving
    // again.
    if (!associated_) {
        associated_ = true;
        RegistryKeyHandle pdf;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kPdfClassKey).c_str(), 0, KEY_READ, pdf.put()) == ERROR_SUCCESS) {
            wchar_t text[512] = {};
            // One wchar_t is held back, so the zero-filled buffer stays terminated even when a
            // stored value fills the rest.
            DWORD size = sizeof text - sizeof(wchar_t);
            hadPdfClass_ = RegQueryValueExW(pdf.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                                            &size) == ERROR_SUCCESS;
            // When the query fails, text stays empty and hadPdfClass_ is false, so the destructor
            // deletes the key rather than restoring it.
            oldPdfClass_ = text;
        }
    }
    setString(kPdfClassKey, 0, nullptr, kPdfProgId);
    setString(kPdfClassKey, 0, "Content Type", "application/pdf");
    const std::string progId = std::string("Software\\Classes\\") + kPdfProgId;
    setString(progId, 0, nullptr, "PDF Document");
    // With program C:\v\x.exe and arguments /a, the command is "C:\v\x.exe" "%1" /a.
    setString(progId + "\\shell\\open\\command", 0, nullptr, "\"" + program + "\" \"%1\"" + (arguments.empty() ? "" : " " + arguments));
}

void ViewerInstallation::recordHighlighter(const std::string& installDir, bool is64Bit, const char* version,
                                           DWORD arVersion)
{
    trackNewFolder(installDir);
    MakeDirectoryTree(installDir.c_str());
    // The built plug-in is copied under a fixed file name into installDir.
    EXPECT_TRUE(CopyFileW(W(PluginFile()).c_str(), W(installDir + "\\krvhitlume.api").c_str(), FALSE));
    setString(kStatusKey, KEY_WOW64_64KEY, "InstallDir", installDir);
    setDword(kStatusKey, KEY_WOW64_64KEY, "Is64Bit", is64Bit ? 1 : 0);
    setString(kStatusKey, KEY_WOW64_64KEY, "Version", version);
    // A 0 arVersion leaves the value out entirely.
    if (arVersion != 0)
        setDword(kStatusKey, KEY_WOW64_64KEY, "ArVersion", arVersion);
}

const char kReportReaderFolder[] = "C:\\Program Files\\Adobe\\Acrobat Reader DC\\Reader";
const char kReportAcrobatFolder[] = "C:\\Program Files (x86)\\Adobe\\Acrobat 2017\\Acrobat";

void InstallReportViewers(ViewerInstallation& installation)
{
    ViewerProduct reader;
    reader.folder = kReportReaderFolder;
    reader.featureLockDown = true;
    // The first product keeps the struct defaults: 64-bit view, 64-bit program and a
    // FeatureLockDown policy key. Its program becomes the .pdf handler.
    installation.associatePdf(installation.add(reader));
    ViewerProduct acrobat;
    acrobat.product = "Adobe Acrobat";
    acrobat.version = "2017";
    acrobat.folder = kReportAcrobatFolder;
    acrobat.program = "Acrobat.exe";
    // The second product is registered in the 32-bit view.
    acrobat.view = KEY_WOW64_32KEY;
    acrobat.is64Bit = false;
    installation.add(acrobat);
    // The whitelist file is written after add, which creates the folder.
    WriteFileBytes(std::string(kReportAcrobatFolder) + "\\ProtectedModeWhitelistConfig.txt",
                   "FILES_ALLOW_ANY = *.abc\r\n");
}

PackageTestViewer::PackageTestViewer()
{
    ViewerProduct reader;
    // installation is declared after root, so it is destroyed first and its cleanup runs while
    // root still exists.
    reader.folder = root.file("Reader DC");
    reader.featureLockDown = true;
    installation.associatePdf(installation.add(reader));
    folder = reader.folder;
}

void ExpectEnabledWithTheInstalledPlugin(const PackageTestViewer& viewer)
{
    DString report;
    ReportStatus(report);
    // The status report must contain this exact plug-in line.
    EXPECT_NE(std::string(report.str()).find("Plugin status: [LMVX02] = OK"), std::string::npos) << report.str();
    KrvHitlumePluginRegistryStatus status;
    ASSERT_TRUE(status.Read(false));
    const std::string installed = DString(status.pluginSourcePath.str()).str();
    ASSERT_TRUE(PathExists(installed)) << installed;
    EXPECT_EQ(ReadFileBytes(viewer.PluginCopy()), ReadFileBytes(installed));
    DFileFindInfo copy;
    DFileFindInfo source;
    ASSERT_TRUE(copy.read(W(viewer.PluginCopy()).c_str()));
    ASSERT_TRUE(source.read(W(installed).c_str()));
    // Neither time being later than the other means the two modification times are equal.
    EXPECT_FALSE(copy.modified.isLaterThan(source.modified) || source.modified.isLaterThan(copy.modified))
        << "the viewer's copy is not the installed plug-in";
}

long long PolicyFlag(const std::string& product, const std::string& version)
{
    uint32 value = 0;
    const std::string path = std::string(kPoliciesKey) + "\\" + product + "\\" + version + "\\FeatureLockDown";
    // ReadRegistryDword signals success with 0. long long carries every DWORD value as well as -1.
    return ReadRegistryDword(HKEY_LOCAL_MACHINE, path.c_str(), "bUseWhitelistConfigFile", &value) == 0
               ? static_cast<long long>(value)
               : -1;
}

long long UserAgentTag()
{
    uint32 value = 0;
    return ReadRegistryDword(HKEY_LOCAL_MACHINE, kUserAgentTagKey, kUserAgentTag, &value) == 0
               ? static_cast<long long>(value)
               : -1;
}

void SetModifiedFrom(const std::string& path, const std::string& reference, int seconds)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(W(reference).c_str(), GetFileExInfoStandard, &data)) << reference;
    ULARGE_INTEGER time;
    time.LowPart = data.ftLastWriteTime.dwLowDateTime;
    time.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // FILETIME counts 100 ns units, so one second is 10,000,000. A negative seconds wraps through
    // the unsigned sum and still subtracts: -2 takes 20,000,000 off.
    time.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
    FILETIME modified = {time.LowPart, time.HighPart};
    // Only FILE_WRITE_ATTRIBUTES is requested, with no sharing.
    UniqueFileHandle file(CreateFileW(W(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file) << path;
    // Null creation and access times leave those unchanged; only the last-write time moves.
    EXPECT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &modified));
}
