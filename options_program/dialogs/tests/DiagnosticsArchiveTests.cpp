/*
 * Tests DiagnosticsArchive against real folders. It gathers log files from the search folders into
 * a list that ends with a freshly written status file, then builds the zip with its comment. The
 * debug log must be closed while the report is collected and reopened afterwards, even after an
 * error. Hard links and folder links planted by a host script must never be packed or written
 * through. TEMP and TMP are redirected for each test, so the status file and archive land in a
 * test folder. The first test also copies its archive and a manifest to KRV_DIAG_CHECK_DIR for an
 * outside check.
 */
#include "DiagnosticsArchive.h"

#include "ChildProcess.h"
#include "DebugLog.h"
#include "FileInputStream.h"
#include "TestFolder.h"
#include "ZipDirectoryReader.h"
#include "ZipHeaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An archive whose report and product list are fixed texts, searching the given folders.
class FixedReportArchive : public DiagnosticsArchive {
public:
    // Records whether the debug log file was open while the report ran. It starts true, so a
    // report that never ran cannot pass for one that closed the log.
    bool logFileOpenDuringReport = true;
    // Makes the report throw, to show that the log is reopened after a failed collection.
    bool failInReport = false;

protected:
    // Replaces the real report with fixed text so the whole status file can be compared byte for
    // byte.
    void WriteStatusReport(DString& out) override
    {
        CDebugLog* log = CurrentDebugLog();
        logFileOpenDuringReport = log && log->file().isOpen();
        if (failInReport)
            throw std::runtime_error("report failed");
        out << "STATUS REPORT\r\n";
    }
    void ListViewerProducts(DString& out) override { out << "PRODUCTS\r\n"; }
};

// The temporary folder of one test (TEMP and TMP point there for its life).
struct TempRun {
    explicit TempRun(const std::string& temp) : temp_(L"TEMP", temp), tmp_(L"TMP", temp) {}
    ScopedEnvironment temp_;
    ScopedEnvironment tmp_;
};

// The path the archive is expected to use for name under the redirected temp folder.
std::string Temp(const char* name)
{
    DString path;
    GetTempFilePath(path, name);
    return path.str();
}

std::vector<std::string> Items(const DWStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(DString(list.item(i)).str());
    return items;
}

struct ZipContents {
    std::vector<std::string> names;
    std::string comment;
};

// Any open or directory failure answers empty contents, so the test fails on the comparison rather
// than crashing.
ZipContents ReadZip(const std::string& path)
{
    ZipContents contents;
    CFileInputStream input;
    if (input.open(path.c_str()) != 0)
        return contents;
    CZipDirectoryReader reader;
    if (reader.open(&input) != 0 || reader.readDirectory() != 0)
        return contents;
    for (int i = 0; i < reader.getEntryCount(); ++i)
        contents.names.push_back(reader.getEntryName(i));
    // The comment is copied with its stored length.
    contents.comment.assign(reader.archiveComment().str(), static_cast<size_t>(reader.archiveComment().length()));
    return contents;
}

// Uses the archive's own entry-name mapping, so the expected names follow it.
std::string EntryName(const std::string& path)
{
    DString name;
    MakeZipEntryName(name, path.c_str());
    return name.str();
}

// Two lowercase digits per byte, high nibble first: "\r" gives "0d".
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// A reparse point covers symbolic links and junctions; a missing path gives invalid attributes and
// so false.
bool IsLink(const std::string& path)
{
    const DWORD attributes = GetPathAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(DiagnosticsArchiveFiles, MatchingLogsOnceThenTheStatusFileAndTheArchiveForPython)
{
    TestFolder temp;
    TempRun run(temp.path());
    TestFolder one;
    TestFolder two;
    const std::string optionsLog = one.file("Korvane_krvpdfcfg_64.log");
    const std::string pluginLog = one.file("KorvaneHitlume.log");
    const std::string helperLog = two.file("Korvane_px_helper.log");
    TestFolder::WriteBytes(optionsLog, "options program log\r\n");
    TestFolder::WriteBytes(pluginLog, "plug-in log\r\n");
    TestFolder::WriteBytes(helperLog, std::string(5000, 'x'));
    TestFolder::WriteBytes(one.file("other.log"), "not ours");
    TestFolder::WriteBytes(one.file("Korvane.txt"), "not a log");

    FixedReportArchive archive;
    archive.searchFolders.append(one.path());
    archive.searchFolders.append(two.path());
    // The same folder named again, in other case and with a trailing separator: searched once.
    DString again(one.path());
    again.toUpper();
    again << "\\";
    archive.searchFolders.append(again.str());

    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    const std::string status = Temp(DiagnosticsArchive::kStatusFileName);
    std::vector<std::string> found = Items(files);
    // Three logs match and the status file is added. The other two files do not match, and the
    // repeated folder adds nothing.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found.back(), status);
    // Log order is not fixed, so the logs are compared sorted; the status file is always last.
    std::vector<std::string> logs(found.begin(), found.end() - 1);
    std::sort(logs.begin(), logs.end());
    std::vector<std::string> expectedLogs {optionsLog, pluginLog, helperLog};
    std::sort(expectedLogs.begin(), expectedLogs.end());
    EXPECT_EQ(logs, expectedLogs);

    // The report is followed by a quoted list of every gathered file, the status file included,
    // then the product list.
    std::string statusText = "STATUS REPORT\r\n\r\n\r\nLog files:\r\n";
    for (size_t i = 0; i < found.size(); ++i)
        statusText += (i ? "\r\n\"" : "\"") + found[i] + "\"";
    statusText += "\r\n\r\nAdobe Acrobat Products:\r\nPRODUCTS\r\n";
    EXPECT_EQ(TestFolder::ReadBytes(status), statusText);

    DString zipPath;
    ASSERT_TRUE(archive.BuildDiagnosticsZip(files, zipPath));
    EXPECT_EQ(std::string(zipPath.str()), Temp(DiagnosticsArchive::kArchiveFileName));
    const std::string firstArchive = TestFolder::ReadBytes(zipPath.str());
    // Zipping again replaces the archive.
    ASSERT_TRUE(archive.BuildDiagnosticsZip(files, zipPath));
    // Same size shows the second build replaced the archive rather than appending to it.
    EXPECT_EQ(TestFolder::ReadBytes(zipPath.str()).size(), firstArchive.size());

    const std::string comment = std::string("Korvane problem report -- please email this file to ") +
                                DiagnosticsArchive::kSupportEmailAddress + "\r\n\r\nThis file is: " + zipPath.str() +
                                "\r\n\r\nThank you very much!\r\n";
    const ZipContents contents = ReadZip(zipPath.str());
    EXPECT_EQ(contents.comment, comment);
    ASSERT_EQ(contents.names.size(), found.size());

    const char* checkFolder = std::getenv("KRV_DIAG_CHECK_DIR");
    // Without the variable the test fails instead of skipping the outside check.
    ASSERT_NE(checkFolder, nullptr) << "KRV_DIAG_CHECK_DIR is not set";
    ASSERT_TRUE(CopyFileW(DWString(zipPath.str()).str(), DWString((std::string(checkFolder) + "\\diagnostics.zip").c_str()).str(),
                          FALSE));
    std::ofstream manifest(std::string(checkFolder) + "\\manifest.txt", std::ios::binary | std::ios::trunc);
    std::string escaped = comment;
    // Each CR LF becomes a visible "\r\n" so the comment fits on the manifest's first line.
    for (size_t at; (at = escaped.find("\r\n")) != std::string::npos;)
        escaped.replace(at, 2, "\\r\\n");
    manifest << escaped << "\n";
    for (const std::string& path : found)
        manifest << EntryName(path) << "\t" << Hex(TestFolder::ReadBytes(path)) << "\n";
}

TEST(DiagnosticsArchiveFiles, WithoutLogsOnlyTheStatusFileIsListedAndPacked)
{
    TestFolder temp;
    TempRun run(temp.path());
    TestFolder empty;
    FixedReportArchive archive;
    archive.searchFolders.append(empty.path());
    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    const std::string status = Temp(DiagnosticsArchive::kStatusFileName);
    EXPECT_EQ(Items(files), (std::vector<std::string> {status}));
    // The status file lists only itself when no log was found.
    EXPECT_NE(TestFolder::ReadBytes(status).find("Log files:\r\n\"" + status + "\"\r\n\r\nAdobe"), std::string::npos);
    DString zipPath;
    ASSERT_TRUE(archive.BuildDiagnosticsZip(files, zipPath));
    EXPECT_EQ(ReadZip(zipPath.str()).names, (std::vector<std::string> {EntryName(status)}));
}

TEST(DiagnosticsArchiveFiles, TheStatusReportOfThePluginStartsTheStatusFile)
{
    TestFolder temp;
    TempRun run(temp.path());
    TestFolder empty;
    // The real archive, so the report comes from the plug-in status and only its start and section
    // header are checked.
    DiagnosticsArchive archive;
    archive.searchFolders.append(empty.path());
    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    const std::string text = TestFolder::ReadBytes(Temp(DiagnosticsArchive::kStatusFileName));
    EXPECT_EQ(text.rfind("PDF Viewer: ", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("Plugin status: [LMVX"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\nAdobe Acrobat Products:\r\n"), std::string::npos);
}

TEST(DiagnosticsArchiveLog, ClosedWhileCollectingAndReopenedAlsoAfterAnError)
{
    TestFolder temp;
    TempRun run(temp.path());
    TestFolder empty;
    CDebugLog log;
    ASSERT_EQ(log.OpenLog(temp.file("Korvane_test_pdf.log").c_str(), false), 0);
    ASSERT_TRUE(log.file().isOpen());

    FixedReportArchive archive;
    archive.searchFolders.append(empty.path());
    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    // The log was closed during the report and reopened after it.
    EXPECT_FALSE(archive.logFileOpenDuringReport);
    EXPECT_TRUE(log.file().isOpen());

    archive.failInReport = true;
    // Even when the report throws, the log must be open again afterwards and still writable.
    EXPECT_THROW(archive.GatherDiagnosticFiles(files), std::runtime_error);
    EXPECT_TRUE(log.file().isOpen());
    log.Log("written after the failed collection");
    log.CloseFile();
    EXPECT_NE(TestFolder::ReadBytes(temp.file("Korvane_test_pdf.log")).find("written after the failed collection"),
              std::string::npos);
}

// How many names the file has; 0 when it cannot be opened.
DWORD LinkCount(const std::string& path)
{
    // No access rights are requested, and FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather
    // than its target, so the count is that of the named file.
    HANDLE file = CreateFileW(DWString(path.c_str()).str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info {};
    const BOOL read = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return read ? info.nNumberOfLinks : 0;
}

// The host planted the links (tests/plant_links.sh) in KRV_DIALOG_LINKS.
TEST(DiagnosticsArchiveLinks, NeitherPackedNorWrittenThrough)
{
    const char* links = std::getenv("KRV_DIALOG_LINKS");
    ASSERT_NE(links, nullptr) << "KRV_DIALOG_LINKS is not set";
    const std::string root = links;
    const std::string search = root + "\\search";
    const std::string linkedLog = search + "\\Korvane_link_Hitlume.log";
    const std::string realLog = search + "\\Korvane_real_Hitlume.log";
    TempRun run(root + "\\temp");
    const std::string status = Temp(DiagnosticsArchive::kStatusFileName);
    const std::string zip = Temp(DiagnosticsArchive::kArchiveFileName);
    // Before the run, the log, status and archive paths each share their file with another name,
    // and linked-search is a folder link.
    ASSERT_EQ(LinkCount(linkedLog), 2u);
    ASSERT_EQ(LinkCount(status), 2u);
    ASSERT_EQ(LinkCount(zip), 2u);
    ASSERT_TRUE(IsLink(root + "\\linked-search"));

    FixedReportArchive archive;
    archive.searchFolders.append(search.c_str());
    archive.searchFolders.append((root + "\\linked-search").c_str());
    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    // Nothing from behind the folder link.
    std::vector<std::string> found = Items(files);
    // Two logs from the real search folder plus the status file; nothing from behind
    // linked-search.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.back(), status);
    std::sort(found.begin(), found.end() - 1);
    EXPECT_EQ(found, (std::vector<std::string> {linkedLog, realLog, status}));
    // A count of 1 means the status file was replaced by a new file instead of written through the
    // hard link, and the linked file still holds its text.
    EXPECT_EQ(LinkCount(status), 1u);
    EXPECT_EQ(TestFolder::ReadBytes(root + "\\victim-status.txt"), "victim of the status file\n");

    DString zipPath;
    ASSERT_TRUE(archive.BuildDiagnosticsZip(files, zipPath));
    EXPECT_EQ(LinkCount(zip), 1u);
    EXPECT_EQ(TestFolder::ReadBytes(root + "\\victim-zip.txt"), "victim of the archive\n");
    // The hard-linked log is left out and noted.
    std::vector<std::string> packed;
    for (const std::string& path : Items(files))
        if (path != linkedLog)
            packed.push_back(EntryName(path));
    const ZipContents contents = ReadZip(zip);
    EXPECT_EQ(contents.names, packed);
    EXPECT_NE(contents.comment.find("Error adding file: "), std::string::npos) << contents.comment;
    EXPECT_NE(contents.comment.find("Korvane_link_Hitlume.log"), std::string::npos);
}

TEST(DiagnosticsArchiveLinks, AFolderLinkAtTheArchiveNameIsNeverWrittenThrough)
{
    const char* links = std::getenv("KRV_DIALOG_LINKS");
    ASSERT_NE(links, nullptr) << "KRV_DIALOG_LINKS is not set";
    const std::string root = links;
    TempRun run(root + "\\temp2");
    const std::string zip = Temp(DiagnosticsArchive::kArchiveFileName);
    ASSERT_TRUE(IsLink(zip));
    FixedReportArchive archive;
    DWStringList files;
    files.append((root + "\\search\\Korvane_real_Hitlume.log").c_str());
    DString zipPath;
    // Removed as the link it is, then written (as on Windows); or, where the link cannot be
    // removed, refused. Never written into the folder it points to.
    const bool written = archive.BuildDiagnosticsZip(files, zipPath);
    // The archive is written exactly when the link at its name could be removed.
    EXPECT_EQ(written, !IsLink(zip));
    EXPECT_EQ(TestFolder::ReadBytes(root + "\\victim-folder\\kept.txt"), "kept\n");
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(DWString((root + "\\victim-folder\\*").c_str()).str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int names = 0;
    // The do-while counts the entry FindFirstFileW already returned.
    do
        ++names;
    while (FindNextFileW(search, &entry));
    FindClose(search);
    EXPECT_EQ(names, 3); // ".", ".." and kept.txt
}

} // namespace
