/*
 * Tests FolderBrowser and FileBrowser through FakeCalls. FakeCalls implements BrowseWindowCalls:
 * its answers come from fields, and it keeps what the browsers write back to edit items and the
 * profile, as well as what the picker dialogs were shown. The tests cover how each browser picks
 * its key and start path, what a confirmed choice writes, and that cancelling or failing changes
 * nothing.
 */
#include "Browsers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Window, dialog and profile calls answered from fields; what the browsers write is kept.
class FakeCalls : public BrowseWindowCalls {
public:
    // Only string id 7 exists, so the folder tests that pass 7 get the key "Output".
    CString loadString(UINT id) override { return id == 7 ? L"Output" : L""; }
    CString windowText(CWnd* window) override { return window == &dialog ? caption : CString(); }
    // Reading through operator[] inserts an empty entry for an unknown id, so an unset item reads
    // as empty text.
    CString itemText(CWnd*, int itemId) override { return items[itemId]; }
    void setItemText(CWnd*, int itemId, const wchar_t* text) override { items[itemId] = text; }
    CWnd* mainWindow() override { return main; }
    CString profileString(const wchar_t* section, const wchar_t* entry) override
    {
        const auto found = profile.find(Key(section, entry));
        return found == profile.end() ? CString() : found->second;
    }
    void writeProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) override
    {
        profile[Key(section, entry)] = value;
    }
    INT_PTR pickFolder(CWnd*, const wchar_t* startFolder, CString& chosen) override
    {
        shownAt = startFolder;
        chosen = picked;
        return answer;
    }
    INT_PTR pickFile(FileDialogRequest& request, DWORD& error) override
    {
        shownAt = request.fileName;
        shownTitle = request.title ? request.title : L"";
        shownFlags = request.flags;
        // On anything but IDOK the request is left untouched and only the error code is reported
        // back.
        if (answer != IDOK) {
            error = dialogError;
            return answer;
        }
        request.fileName = picked;
        request.filterIndex = filterIndex;
        return IDOK;
    }

    // Profile entries are keyed as "section/entry", so a test can preset or inspect a single
    // value.
    static std::wstring Key(const wchar_t* section, const wchar_t* entry)
    {
        return std::wstring(section) + L"/" + entry;
    }

    CWnd dialog;
    CWnd* main = nullptr;
    CString caption = L"Options";
    std::map<int, CString> items;
    std::map<std::wstring, CString> profile;
    CString picked;
    INT_PTR answer = IDOK;
    DWORD dialogError = 0;
    int filterIndex = 1;
    CString shownAt;
    CString shownTitle;
    DWORD shownFlags = 0;
};

TEST(FolderBrowserKey, TitleCaptionOrDefault)
{
    FakeCalls calls;
    // A blank title falls back to the dialog's caption, and without a dialog or a caption the key
    // is "Select Folder".
    EXPECT_EQ(FolderBrowser(&calls.dialog, L"   ", nullptr, calls).key, L"Options");
    EXPECT_EQ(FolderBrowser(&calls.dialog, L"Logs", nullptr, calls).key, L"Logs");
    EXPECT_EQ(FolderBrowser(nullptr, nullptr, nullptr, calls).key, L"Select Folder");
    calls.caption = L"";
    EXPECT_EQ(FolderBrowser(&calls.dialog, nullptr, nullptr, calls).key, L"Select Folder");
}

TEST(FolderBrowserStart, ProfileThenEditControlThenOverride)
{
    FakeCalls calls;
    calls.profile[FakeCalls::Key(L"DirectoryBrowser", L"Output")] = L"C:\\Remembered\\";
    // The remembered folder is stored under section "DirectoryBrowser", with the key taken from
    // string id 7.
    EXPECT_EQ(FolderBrowser(&calls.dialog, 7, 0, calls).startFolder, L"C:\\Remembered\\");
    // Edit text that is only spaces does not count, so the profile value is still used.
    calls.items[12] = L"  ";
    EXPECT_EQ(FolderBrowser(&calls.dialog, 7, 12, calls).startFolder, L"C:\\Remembered\\");
    calls.items[12] = L"D:\\Typed";
    FolderBrowser browser(&calls.dialog, 7, 12, calls);
    EXPECT_EQ(browser.startFolder, L"D:\\Typed");
    // The override is set after construction and still decides the folder shown by doModal.
    browser.overrideFolder = L"E:\\Forced";
    calls.picked = L"E:\\Forced";
    browser.doModal();
    EXPECT_EQ(calls.shownAt, L"E:\\Forced");

    EXPECT_EQ(FolderBrowser(nullptr, L"Logs", L"F:\\Given", calls).startFolder, L"F:\\Given");
}

TEST(FolderBrowserChoice, SeparatorAddedAndRemembered)
{
    struct Case {
        const wchar_t* picked;
        const wchar_t* expected;
    };
    // A separator is added after "D:\Data", but "C:\" already ends in one and "X" is left as
    // picked.
    const Case cases[] = { { L"C:\\", L"C:\\" }, { L"D:\\Data", L"D:\\Data\\" }, { L"X", L"X" } };
    for (const Case& c : cases) {
        FakeCalls calls;
        calls.picked = c.picked;
        FolderBrowser browser(&calls.dialog, 7, 12, calls);
        EXPECT_EQ(browser.doModal(), IDOK);
        EXPECT_EQ(browser.folder, c.expected);
        // The same text goes to the edit item and to the profile entry.
        EXPECT_EQ(calls.items[12], c.expected);
        EXPECT_EQ(calls.profile[FakeCalls::Key(L"DirectoryBrowser", L"Output")], c.expected);
    }
}

TEST(FolderBrowserChoice, CancelChangesNothing)
{
    FakeCalls calls;
    calls.items[12] = L"D:\\Typed";
    calls.answer = IDCANCEL;
    calls.picked = L"D:\\Other";
    FolderBrowser browser(&calls.dialog, 7, 12, calls);
    EXPECT_EQ(browser.doModal(), IDCANCEL);
    EXPECT_TRUE(browser.folder.IsEmpty());
    EXPECT_EQ(calls.items[12], L"D:\\Typed");
    EXPECT_TRUE(calls.profile.empty());
}

TEST(FileBrowserSetup, KeyAndFlags)
{
    FakeCalls calls;
    FileBrowser open(&calls.dialog, 0, true, nullptr, calls);
    EXPECT_EQ(open.key, L"Options");
    // Opening uses these three flags; saving adds OFN_OVERWRITEPROMPT.
    EXPECT_EQ(open.flags, DWORD(OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING));
    EXPECT_EQ(FileBrowser(nullptr, 0, true, nullptr, calls).key, L"OpenFile");
    FileBrowser save(nullptr, 0, false, nullptr, calls);
    EXPECT_EQ(save.key, L"SaveFile");
    EXPECT_EQ(save.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING));
    // Without a dialog, the parent and the key come from the main window, whose caption is
    // "Options".
    calls.main = &calls.dialog;
    FileBrowser fromMain(nullptr, 0, true, nullptr, calls);
    EXPECT_EQ(fromMain.key, L"Options");
    EXPECT_EQ(fromMain.parent, &calls.dialog);
}

TEST(FileBrowserChoice, SaveAddsTheChosenFiltersExtension)
{
    for (int index : { 1, 2 }) {
        FakeCalls calls;
        calls.picked = L"C:\\work\\notes";
        calls.filterIndex = index;
        FileBrowser browser(&calls.dialog, 12, false, nullptr, calls);
        // Fields are separated by '|', and a double '|' ends the list. Index 1 selects "*.txt", so
        // ".txt" is appended; index 2 selects "*.*", so the name stays as picked.
        browser.filter = L"Text files (*.txt)|*.txt|All files (*.*)|*.*||";
        // 1 is IDOK.
        EXPECT_EQ(browser.doModal(), 1);
        const wchar_t* expected = index == 1 ? L"C:\\work\\notes.txt" : L"C:\\work\\notes";
        EXPECT_EQ(browser.path, expected);
        EXPECT_EQ(calls.items[12], expected);
        EXPECT_EQ(calls.profile[FakeCalls::Key(L"FileBrowser", L"Options")], expected);
        EXPECT_EQ(calls.shownTitle, L"Options");
    }
}

TEST(FileBrowserChoice, StartsFromEditControlOrProfile)
{
    FakeCalls calls;
    calls.profile[FakeCalls::Key(L"FileBrowser", L"Options")] = L"C:\\last.pdf";
    calls.picked = L"C:\\chosen.pdf";
    FileBrowser fromProfile(&calls.dialog, 12, true, nullptr, calls);
    // With an empty edit item, the picker starts from the path remembered under "FileBrowser" and
    // the key "Options".
    fromProfile.doModal();
    EXPECT_EQ(calls.shownAt, L"C:\\last.pdf");

    calls.items[12] = L"C:\\typed.pdf";
    FileBrowser fromItem(&calls.dialog, 12, true, nullptr, calls);
    fromItem.doModal();
    EXPECT_EQ(calls.shownAt, L"C:\\typed.pdf");
}

TEST(FileBrowserChoice, FailureKeepsTheErrorAndChangesNothing)
{
    FakeCalls calls;
    calls.answer = IDCANCEL;
    calls.dialogError = 0x3002; // FNERR_INVALIDFILENAME
    calls.items[12] = L"C:\\typed.pdf";
    FileBrowser browser(&calls.dialog, 12, true, nullptr, calls);
    // 2 is IDCANCEL. The error code from the picker is kept in lastError, while the path, the edit
    // item and the profile stay unchanged.
    EXPECT_EQ(browser.doModal(), 2);
    EXPECT_EQ(browser.lastError, DWORD(0x3002));
    EXPECT_TRUE(browser.path.IsEmpty());
    EXPECT_EQ(calls.items[12], L"C:\\typed.pdf");
    EXPECT_TRUE(calls.profile.empty());
}

} // namespace
