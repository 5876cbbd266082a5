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
    bool logFileOpenDuringReport = true;
    bool failInReport = false;

protected:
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
    contents.comment = reader.archiveComment();
    return contents;
}

std::string EntryName(const std::string& path)
{
    DString name;
    MakeZipEntryName(name, path.c_str());
    return name.str();
}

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
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found.back(), status);
    std::vector<std::string> logs(found.begin(), found.end() - 1);
    std::sort(logs.begin(), logs.end());
    std::vector<std::string> expectedLogs {optionsLog, pluginLog, helperLog};
    std::sort(expectedLogs.begin(), expectedLogs.end());
    EXPECT_EQ(logs, expectedLogs);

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
    EXPECT_EQ(TestFolder::ReadBytes(zipPath.str()).size(), firstArchive.size());

    const std::string comment = std::string("Korvane problem report -- please email this file to ") +
                                DiagnosticsArchive::kSupportEmailAddress + "\r\n\r\nThis file is: " + zipPath.str() +
                                "\r\n\r\nThank you very much!\r\n";
    const ZipContents contents = ReadZip(zipPath.str());
    EXPECT_EQ(contents.comment, comment);
    ASSERT_EQ(contents.names.size(), found.size());

    const char* checkFolder = std::getenv("KRV_DIAG_CHECK_DIR");
    ASSERT_NE(checkFolder, nullptr) << "KRV_DIAG_CHECK_DIR is not set";
    ASSERT_TRUE(CopyFileW(DWString(zipPath.str()).str(), DWString((std::string(checkFolder) + "\\diagnostics.zip").c_str()).str(),
                          FALSE));
    std::ofstream manifest(std::string(checkFolder) + "\\manifest.txt", std::ios::binary | std::ios::trunc);
    std::string escaped = comment;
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
    EXPECT_FALSE(archive.logFileOpenDuringReport);
    EXPECT_TRUE(log.file().isOpen());

    archive.failInReport = true;
    EXPECT_THROW(archive.GatherDiagnosticFiles(files), std::runtime_error);
    EXPECT_TRUE(log.file().isOpen());
    log.Log("written after the failed collection");
    log.CloseFile();
    EXPECT_NE(TestFolder::ReadBytes(temp.file("Korvane_test_pdf.log")).find("written after the failed collection"),
              std::string::npos);
}

// The host planted the links (tests/plant_links.sh) in KRV_DIALOG_LINKS.
TEST(DiagnosticsArchiveLinks, NeitherPackedNorWrittenThrough)
{
    const char* links = std::getenv("KRV_DIALOG_LINKS");
    ASSERT_NE(links, nullptr) << "KRV_DIALOG_LINKS is not set";
    const std::string root = links;
    const std::string search = root + "\\search";
    const std::string temp = root + "\\temp";
    const std::string linkedLog = search + "\\Korvane_link_Hitlume.log";
    ASSERT_TRUE(IsLink(linkedLog)) << "the system does not show the host's file links as links";
    TempRun run(temp);
    const std::string status = Temp(DiagnosticsArchive::kStatusFileName);
    const std::string zip = Temp(DiagnosticsArchive::kArchiveFileName);
    ASSERT_TRUE(IsLink(status));
    ASSERT_TRUE(IsLink(zip));

    FixedReportArchive archive;
    archive.searchFolders.append(search.c_str());
    DWStringList files;
    ASSERT_TRUE(archive.GatherDiagnosticFiles(files));
    EXPECT_EQ(Items(files), (std::vector<std::string> {search + "\\Korvane_real_Hitlume.log", status}));
    EXPECT_FALSE(IsLink(status));
    EXPECT_EQ(TestFolder::ReadBytes(root + "\\victim-status.txt"), "victim of the status file\n");

    // A link handed to the archive directly is left out and noted.
    files.append(linkedLog.c_str());
    DString zipPath;
    ASSERT_TRUE(archive.BuildDiagnosticsZip(files, zipPath));
    EXPECT_FALSE(IsLink(zip));
    EXPECT_EQ(TestFolder::ReadBytes(root + "\\victim-zip.txt"), "victim of the archive\n");
    const ZipContents contents = ReadZip(zip);
    EXPECT_EQ(contents.names, (std::vector<std::string> {EntryName(search + "\\Korvane_real_Hitlume.log"), EntryName(status)}));
    EXPECT_NE(contents.comment.find("Error adding file: "), std::string::npos);
    EXPECT_NE(contents.comment.find("Korvane_link_Hitlume.log"), std::string::npos);
}

} // namespace
