#include "HResultNames.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <mapicode.h>

namespace {

TEST(HResultNames, NamesAndFallbacks)
{
    struct Case {
        HRESULT hr;
        const char* name;
    } cases[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_FAIL, "E_FAIL"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {static_cast<HRESULT>(0x80040110), "MAPI_E_VERSION"}, // before CLASS_E_NOAGGREGATION
        {static_cast<HRESULT>(0x80070005), "Unknown"},        // low 16 bits 5 match nothing
        {static_cast<HRESULT>(0x80070000), "S_OK"},           // low 16 bits 0
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetHResultName(c.hr), c.name) << std::hex << c.hr;
}

TEST(HResultNames, FailedCallsAreLogged)
{
    TestFolder folder;
    LogCapture capture(folder);
    EXPECT_EQ(DebugLogCallFailed("QueryInterface IWebBrowser2", S_FALSE), S_FALSE);
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(DebugLogCallFailed("Advise", E_FAIL), E_FAIL);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "Call Failed: Advise E_FAIL HRESULT: 80004005");
}

} // namespace
