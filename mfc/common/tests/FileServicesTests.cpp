/*
 * Tests file queries, ShellLaunch's failure path, clipboard text and CTempFileDeleter against a
 * real TestFolder on disk. ClipboardOwner gives the application a hidden main window, which
 * GetClipboardText needs before it returns any text. CleanerRun points TEMP and TMP at the test
 * folder, so the cleaner's temporary-folder checks apply to it. Each cleaner test queues paths,
 * runs execute and reads cleanupText for a line per skipped item.
 */
#include "FileQueries.h"
#include "ShellLaunch.h"
#include "TempFileDeleter.h"

#include "ChildProcess.h"
#include "LogCapture.h"
#include "TestFolder.h"

#include "CWinApp.h"
#include "CWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Wide(const std::string& path)
{
    return DWString::fromUtf8(path.c_str()).str();
}

// Binary mode, so bytes such as the UTF-16 list below reach the file without newline translation.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// True for folders as well as files.
bool Exists(const std::string& path)
{
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(FileQueriesFolders, RootsFoldersAndFiles)
{
    TestFolder folder;
    WriteFile(folder.file("a.txt"), "abc");
    EXPECT_TRUE(FolderExists(L"C:\\"));
    EXPECT_TRUE(FolderExists(Wide(folder.path()).c_str()));
    // A trailing backslash is accepted. A file, a missing path and null are not folders.
    EXPECT_TRUE(FolderExists(Wide(std::string(folder.path()) + "\\").c_str()));
    EXPECT_FALSE(FolderExists(Wide(folder.file("a.txt")).c_str()));
    EXPECT_FALSE(FolderExists(Wide(folder.file("missing")).c_str()));
    EXPECT_FALSE(FolderExists(nullptr));
    EXPECT_EQ(FindFileSize(Wide(folder.file("a.txt")).c_str()), 3);
    // Gives the byte count for a file and -1 for a missing one. FindFileExists accepts wildcards.
    EXPECT_EQ(FindFileSize(Wide(folder.file("missing")).c_str()), -1);
    EXPECT_TRUE(FindFileExists(Wide(folder.file("*.txt")).c_str()));
}

TEST(FileQueriesWriting, CreateCallDecidesWhatIsRemoved)
{
    TestFolder folder;
    const std::string fresh = folder.file("new.txt");
    // The probe leaves no file behind when none existed, and an existing file is kept.
    EXPECT_TRUE(CanOpenForWriting(Wide(fresh).c_str()));
    EXPECT_FALSE(Exists(fresh));

    const std::string kept = folder.file("kept.txt");
    WriteFile(kept, "");
    EXPECT_TRUE(CanOpenForWriting(Wide(kept).c_str()));
    EXPECT_TRUE(Exists(kept));

    // Opened with no sharing, so opening it for writing fails. A missing folder fails the same
    // way.
    UniqueFileHandle held(CreateFileW(Wide(kept).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(CanOpenForWriting(Wide(kept).c_str()));
    EXPECT_FALSE(CanOpenForWriting(Wide(folder.file("no\\such\\folder.txt")).c_str()));
}

TEST(ShellLaunching, FailureIsLoggedAndAnsweredWithoutABox)
{
    TestFolder folder;
    LogCapture capture(folder);
    // The missing file makes ShellLaunch return -1 and log each of its three lines exactly once.
    EXPECT_EQ(ShellLaunch(Wide(folder.file("missing.krvnone")).c_str()), -1);
    EXPECT_EQ(capture.count("ShellLaunch: "), 1);
    EXPECT_EQ(capture.count("ShellExecuteEx failed, returned error"), 1);
    EXPECT_EQ(capture.count("Last error:"), 1);
}

// An application whose main window is a hidden window of the test's own.
struct ClipboardOwner {
    ClipboardOwner()
    {
        // Created without WS_VISIBLE, so the STATIC window stays hidden.
        window.m_hWnd = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        app.m_pMainWnd = &window;
    }
    ~ClipboardOwner()
    {
        // The pointer is dropped before the window it points to is destroyed.
        app.m_pMainWnd = nullptr;
        DestroyWindow(window.m_hWnd);
    }
    CWinApp app;
    CWnd window;
};

TEST(Clipboard, UnicodeTextRoundTripIncludingTheEmptyText)
{
    ClipboardOwner owner;
    ASSERT_NE(owner.window.m_hWnd, nullptr);
    // The empty text is included. back starts as "old", so a value left unchanged would be caught.
    const wchar_t* texts[] = {L"gr\u00fc\u00dfe \u6f22\u5b57", L""};
    for (const wchar_t* text : texts) {
        SetClipboardText(text);
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
        CString back(L"old");
        GetClipboardText(back);
        EXPECT_STREQ(static_cast<const wchar_t*>(back), text);
    }
}

TEST(Clipboard, ABitmapOnlyGivesNoText)
{
    ClipboardOwner owner;
    ASSERT_TRUE(OpenClipboard(owner.window.m_hWnd));
    EmptyClipboard();
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);
    CloseClipboard();
    // Only a bitmap is on the clipboard, and GetClipboardText still replaces "old" with empty
    // text.
    ASSERT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CString text(L"old");
    GetClipboardText(text);
    EXPECT_STREQ(static_cast<const wchar_t*>(text), L"");
}

TEST(Clipboard, NothingWithoutAMainWindow)
{
    // No ClipboardOwner here, so there is no main window and the result is empty.
    CString text(L"old");
    GetClipboardText(text);
    EXPECT_STREQ(static_cast<const wchar_t*>(text), L"");
}

// A cleaner whose temporary folder is the test's own (TEMP points there for its life).
struct CleanerRun {
    // Declared first so its path exists before TEMP and TMP are set. Members are destroyed in
    // reverse, so the variables are restored before the folder goes.
    TestFolder folder;
    ScopedEnvironment temp {L"TEMP", folder.path()};
    ScopedEnvironment tmp {L"TMP", folder.path()};
};

TEST(TempFileCleaner, RemovesOnlyMatchingFilesInsideTheTemporaryFolder)
{
    CleanerRun run;
    const std::string matching = run.folder.file("~KorvaneTemp1.tmp");
    const std::string other = run.folder.file("other.tmp");
    const std::string held = run.folder.file("~KorvaneTemp2.tmp");
    WriteFile(matching, "x");
    WriteFile(other, "x");
    WriteFile(held, "x");
    // Two levels above the folder, so the cleaner reports it as outside the temporary folder and
    // leaves it.
    const std::string outside = std::string(run.folder.path()) + "\\..\\..\\~KorvaneTemp3.tmp";
    {
        CTempFileDeleter cleaner;
        cleaner.setTempFolder(run.folder.path());
        cleaner.addFile(matching.c_str());
        cleaner.addFile(other.c_str());
        cleaner.addFile(held.c_str());
        cleaner.addFile(outside.c_str());
        // Shared for reading only, so deleting it fails and it is reported as in use.
        UniqueFileHandle open(CreateFileW(Wide(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        cleaner.execute();
        // Read inside the scope while the file is still open.
        const std::string text = cleaner.cleanupText().str();
        EXPECT_NE(text.find("other.tmp Skipped\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("~KorvaneTemp2.tmp Skipped (in use)"), std::string::npos) << text;
        EXPECT_NE(text.find("~KorvaneTemp3.tmp Skipped (outside the temporary folder)"), std::string::npos) << text;
    }
    EXPECT_FALSE(Exists(matching));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(Exists(held));
    // Checked after the cleaner is gone; the log is expected in the temporary folder.
    EXPECT_TRUE(Exists(run.folder.file("Korvane_CleanTemps.log")));
}

TEST(TempFileCleaner, FoldersGoOnlyWhenEmptiedOfQueuedFiles)
{
    CleanerRun run;
    const std::string kept = run.folder.file("KorvaneTempAtt5");
    const std::string emptied = run.folder.file("KorvaneTempAtt6");
    // kept holds a file that is not queued, while emptied holds only a queued one.
    CreateDirectoryW(Wide(kept).c_str(), nullptr);
    CreateDirectoryW(Wide(emptied).c_str(), nullptr);
    WriteFile(kept + "\\note.txt", "x");
    WriteFile(emptied + "\\~KorvaneTemp7.tmp", "x");
    const std::string extraction = run.folder.file("~~KorvaneLmVx5");
    CreateDirectoryW(Wide(extraction).c_str(), nullptr);
    const std::string extracted = extraction + "\\T1.xml";
    WriteFile(extracted, "x");
    // The list file in UTF-16 with its byte-order mark.
    const std::string list = extraction + "\\~~list.tmp";
    DWString line = DWString::fromUtf8(extracted.c_str());
    std::string bytes = "\xFF\xFE";
    // wchar_t is two bytes here, so length() * 2 is the byte count. The four bytes that follow are
    // CR and LF in UTF-16 little-endian.
    bytes.append(reinterpret_cast<const char*>(line.str()), line.length() * 2);
    bytes.append("\r\0\n\0", 4);
    WriteFile(list, bytes);

    CTempFileDeleter cleaner;
    cleaner.setTempFolder(run.folder.path());
    // emptied disappears only because its queued file is deleted first. kept still holds note.txt,
    // so it stays and is reported.
    cleaner.addFile((emptied + "\\~KorvaneTemp7.tmp").c_str());
    cleaner.addFolder(kept.c_str());
    cleaner.addFolder(emptied.c_str());
    // This folder does not exist.
    cleaner.addFolder(run.folder.file("KorvaneTempAtt9").c_str());
    // The listed file and the list itself are removed.
    cleaner.addExtraction(extraction.c_str(), list.c_str());
    cleaner.execute();
    const std::string text = cleaner.cleanupText().str();
    EXPECT_TRUE(Exists(kept + "\\note.txt"));
    EXPECT_NE(text.find("Directory is not empty -- contains file: " + kept + "\\note.txt"), std::string::npos) << text;
    EXPECT_FALSE(Exists(emptied));
    EXPECT_FALSE(Exists(extracted));
    EXPECT_FALSE(Exists(list));
    // No pattern names the extraction folder itself; a folder that is gone gives no line.
    EXPECT_TRUE(Exists(extraction));
    EXPECT_EQ(text.find("KorvaneTempAtt9"), std::string::npos);

    // Empty queues: nothing more is written.
    const size_t length = cleaner.cleanupText().length();
    // cleanupText keeps earlier lines, so an equal length means this run wrote none.
    cleaner.execute();
    EXPECT_EQ(static_cast<size_t>(cleaner.cleanupText().length()), length);
}

} // namespace
