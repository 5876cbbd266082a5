#include "CWinApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An application whose profile lives under a throwaway key, deleted after the test.
struct ThrowawayProfile : ::testing::Test {
    ThrowawayProfile() : app(L"ProfileTests")
    {
        company = L"KrvProfileTests" + std::to_wstring(GetCurrentProcessId());
        app.SetRegistryKey(company.c_str());
    }
    ~ThrowawayProfile() override { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + company).c_str()); }

    CWinApp app;
    std::wstring company;
};

TEST_F(ThrowawayProfile, NumbersRoundTripAndMissingOnesGiveTheDefault)
{
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Count", 17), 17u);
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -5));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Count", 17)), -5);
}

TEST_F(ThrowawayProfile, NumbersAreReadOnlyFromNumberValues)
{
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Text", L"42"));
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Text", 9), 9u);
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Text", 42));
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Text", 9), 42u);
}

TEST_F(ThrowawayProfile, LongStringsAreReadWhole)
{
    const std::wstring longText(3000, L'q');
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Long", longText.c_str()));
    EXPECT_EQ(std::wstring(app.GetProfileString(L"Settings", L"Long", L"").GetString()), longText);
    EXPECT_EQ(app.GetProfileString(L"Settings", L"Missing", L"fallback"), L"fallback");
}

} // namespace
