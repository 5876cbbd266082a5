#include "HighlightingTest.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingBrowser : IBrowserNavigation {
    HRESULT Navigate(const wchar_t* url) override
    {
        urls.push_back(url);
        return answer;
    }
    std::vector<std::wstring> urls;
    HRESULT answer = S_OK;
};

TEST(HighlightingTest, AddressBoxStartsWithTheStartUrlAndNothingIsLoaded)
{
    RecordingBrowser browser;
    CHighlightingTest test(browser);
    EXPECT_EQ(test.InitialAddress(), L"");
    test.startUrl = L"/remove"; // "/testdlg" hands over the next argument, whatever it is
    EXPECT_EQ(test.InitialAddress(), L"/remove");
    EXPECT_TRUE(browser.urls.empty());
}

TEST(HighlightingTest, GoNavigatesToTheAddressEvenWhenEmpty)
{
    RecordingBrowser browser;
    CHighlightingTest test(browser);
    EXPECT_EQ(test.Go(L"http://127.0.0.1/doc.pdf#xml=http://127.0.0.1/hits.txt"), S_OK);
    EXPECT_EQ(test.Go(L""), S_OK);
    browser.answer = E_FAIL;
    EXPECT_EQ(test.Go(L"about:blank"), E_FAIL);
    const std::vector<std::wstring> expected = {L"http://127.0.0.1/doc.pdf#xml=http://127.0.0.1/hits.txt", L"",
                                                L"about:blank"};
    EXPECT_EQ(browser.urls, expected);
}

TEST(HighlightingTest, GoLogsTheAddressWithoutUserInformation)
{
    TestFolder folder;
    LogCapture log(folder);
    RecordingBrowser browser;
    CHighlightingTest test(browser);
    const std::wstring address = L"http://user:secret@127.0.0.1/doc.pdf#xml=http://v:secret@127.0.0.1/hits.txt";
    test.Go(address);
    ASSERT_EQ(browser.urls, std::vector<std::wstring> {address});
    EXPECT_EQ(log.count("Highlighting test: navigating to http://********@127.0.0.1/doc.pdf#xml=http://********@127.0.0.1/hits.txt"), 1);
    EXPECT_EQ(log.count("secret"), 0);
}

} // namespace
