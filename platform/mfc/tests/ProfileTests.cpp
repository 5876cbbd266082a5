/*
 * Tests CWinApp profile values under a registry key that the ThrowawayProfileApp base creates per
 * test and deletes afterwards. The tests cover defaults for missing values, numbers read only from
 * number values, and long strings read whole.
 */
#include "CWinApp.h"
#include "ThrowawayProfileApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ThrowawayProfile : ::testing::Test, ThrowawayProfileApp {
    ThrowawayProfile() : ThrowawayProfileApp(L"ProfileTests") {}
};

TEST_F(ThrowawayProfile, NumbersRoundTripAndMissingOnesGiveTheDefault)
{
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Count", 17), 17u);
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -5));
    // GetProfileInt answers a UINT, so -5 comes back only after a cast to int.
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
