/*
 * Checks the CString forms of CCommandLine on Windows: option text and found arguments come back
 * as UTF-16, and option paths are resolved against the process's current folder, which a scope
 * object switches for one test and then restores.
 */
#include "CommandLineParser.h"

#include "CString.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Works in a folder of its own, left as the current folder only for the test's time.
class CurrentFolderScope {
public:
    // Saves the current folder, creates the given one and makes it current; the destructor goes
    // back to the saved folder, so later tests do not resolve paths against this one.
    explicit CurrentFolderScope(const std::wstring& folder)
    {
        wchar_t previous[MAX_PATH * 4];
        ::GetCurrentDirectoryW(MAX_PATH * 4, previous);
        previous_ = previous;
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolderScope() { ::SetCurrentDirectoryW(previous_.c_str()); }

private:
    std::wstring previous_;
};

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

TEST(CommandLineFrameworkStrings, OptionTextAndArgumentsAsUtf16)
{
    const CCommandLine line(L"/title \"\"\"Caf\u00E9 \u4E2D\"\"\" report.PDF");
    CString text;
    line.getOptionText(text, "title");
    EXPECT_EQ(std::wstring(text.GetString()), L"Caf\u00E9 \u4E2D");
    line.getOptionText(text, "missing");
    EXPECT_TRUE(text.IsEmpty());
    CString found;
    line.findArgumentWithExtension(found, "pdf");
    EXPECT_EQ(std::wstring(found.GetString()), L"report.PDF");
}

// A relative value is joined to the current folder, an absolute one comes back unchanged, and an
// option with no value gives an empty path rather than the folder itself.
TEST(CommandLineFrameworkStrings, OptionPathIsMadeAbsoluteAgainstTheCurrentFolder)
{
    const std::wstring folder = TempFolder() + L"krv_cmdline_path";
    const CurrentFolderScope scope(folder);
    const CCommandLine line(L"/log logs\\run.txt /abs C:\\x\\y.txt /empty");
    CString path;
    line.getOptionPath(path, "log");
    EXPECT_EQ(std::wstring(path.GetString()), folder + L"\\logs\\run.txt");
    line.getOptionPath(path, "abs");
    EXPECT_EQ(std::wstring(path.GetString()), L"C:\\x\\y.txt");
    line.getOptionPath(path, "empty");
    EXPECT_TRUE(path.IsEmpty());
}

}  // namespace
