#include "BhoClassFactory.h"
#include "BhoIdentity.h"
#include "BhoLogging.h"
#include "BrowserSite.h"
#include "ComPtr.h"
#include "DRegistryKey.h"
#include "FileSystem.h"
#include "KnownFolderOverride.h"
#include "PluginLog.h"
#include "PluginOptionsLoading.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <thread>
#include <vector>

namespace {

int CountLines(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// One browser window on this thread: a helper gets a site (once start is signalled, when given)
// and loses it again.
void OpenAndCloseWindow(HANDLE start)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ComPtr<IClassFactory> factory;
        ComPtr<IObjectWithSite> helper;
        GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(factory.put()));
        factory.get()->CreateInstance(nullptr, IID_IObjectWithSite, reinterpret_cast<void**>(helper.put()));
        ComPtr<BrowserSite> site(BrowserSite::Create());
        if (start != nullptr)
            WaitForSingleObject(start, INFINITE);
        helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get()));
        helper.get()->SetSite(nullptr);
    }
    CoUninitialize();
}

// Several browser windows of one process get their first site at the same moment: the log starts
// once, and every window's "SetSite" reaches it.
TEST(BhoLogging, StartsOncePerProcessWhenWindowsStartTogether)
{
    TestFolder folder;
    ThrowawayKey options;
    DRegistryKey key;
    ASSERT_EQ(key.openrw(HKEY_CURRENT_USER, options.path().c_str()), 0);
    ASSERT_EQ(key.writeDword("EnableLogging", 1u), 0);
    SetPluginOptionsKeyPathForTesting(options.path().c_str());
    SetBhoLogFolderForTesting(folder.path());

    const int kWindows = 8;
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> windows;
    for (int i = 0; i < kWindows; ++i) {
        windows.emplace_back([start] { OpenAndCloseWindow(start); });
    }
    SetEvent(start);
    for (std::thread& window : windows)
        window.join();
    CloseHandle(start);

    const std::string log = TestFolder::ReadBytes(folder.file("Korvane_HitlumeBHO.log"));
    EXPECT_EQ(CountLines(log, "krvhitlume_bho: log name "), 1);
    EXPECT_EQ(CountLines(log, "KrvHitlumeBHO 64-bit 1.20.1053.0 "), 1);
    EXPECT_EQ(CountLines(log, "SetSite\r\n"), kWindows);
    EXPECT_EQ(CountLines(log, "DispEventAdvice OK"), kWindows);
    BrowserHelperDebugLog().Close();
    SetPluginOptionsKeyPathForTesting(nullptr);
}

// One browser window gets its first site, with the options under a throwaway key.
void FirstSite(bool logging, const char* logFolder)
{
    ThrowawayKey options;
    DRegistryKey key;
    ASSERT_EQ(key.openrw(HKEY_CURRENT_USER, options.path().c_str()), 0);
    ASSERT_EQ(key.writeDword("EnableLogging", logging ? 1u : 0u), 0);
    SetPluginOptionsKeyPathForTesting(options.path().c_str());
    SetBhoLogFolderForTesting(logFolder);
    ResetBhoLoggingForTesting();
    OpenAndCloseWindow(nullptr);
    BrowserHelperDebugLog().Close();
    SetPluginOptionsKeyPathForTesting(nullptr);
}

// When the log cannot be opened in the temporary folder, it goes to the low-integrity temporary
// folder (LocalAppDataLow joined with "Temp"); with logging off no file is written anywhere.
TEST(BhoLogging, FallsBackToTheLowIntegrityFolderAndWritesNothingWhenOff)
{
    TestFolder folder;
    const std::string low = folder.file("LocalLow");
    ASSERT_TRUE(MakeDirectory(low.c_str()));
    KnownFolderOverride known(low);
    const std::string unwritable = folder.file("missing\\deeper");
    const std::string fallback = low + "\\Temp\\Korvane_HitlumeBHO.log";

    FirstSite(true, unwritable.c_str());
    const std::string log = TestFolder::ReadBytes(fallback);
    EXPECT_EQ(CountLines(log, "krvhitlume_bho: log name " + fallback), 1) << log;
    EXPECT_EQ(CountLines(log, "KrvHitlumeBHO 64-bit 1.20.1053.0 "), 1);
    EXPECT_EQ(CountLines(log, "SetSite\r\n"), 1);
    ASSERT_TRUE(RemoveFile(fallback.c_str()));

    FirstSite(false, folder.path());
    EXPECT_FALSE(FileExists(folder.file("Korvane_HitlumeBHO.log").c_str()));
    EXPECT_FALSE(FileExists(fallback.c_str()));
    FirstSite(false, unwritable.c_str());
    EXPECT_FALSE(FileExists(fallback.c_str()));
    EXPECT_FALSE(BrowserHelperDebugLog().file().isOpen());
}

} // namespace
