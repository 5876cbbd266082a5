/*
 * Tests MnemonicCharOf, which keeps letters and digits, and IsMnemonicLowByte on its result. It
 * also tests IsButtonClassName, which matches whole class names regardless of case.
 */
#include "MnemonicRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicRules, DigitsAndLettersKeepTheirCharacter)
{
    struct Case {
        unsigned mapped;
        int16 expected;
        bool mnemonic;
    };
    const Case cases[] = {
        {'A', 'A', true}, {'z', 'z', true}, {'7', '7', true}, {'0', '0', true},
        {0, 0, false},    {'-', 0, false},  {' ', 0, false},  {0x1241, 0x1200, false},
        {0x80000041, 0, false}, // a dead key's flag: no character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MnemonicCharOf(c.mapped), c.expected) << c.mapped;
        EXPECT_EQ(IsMnemonicLowByte(MnemonicCharOf(c.mapped)), c.mnemonic) << c.mapped;
    }
}

TEST(MnemonicRules, ButtonClassNames)
{
    EXPECT_TRUE(IsButtonClassName(L"Button"));
    EXPECT_TRUE(IsButtonClassName(L"BUTTON"));
    EXPECT_TRUE(IsButtonClassName(L"checkbox"));
    EXPECT_FALSE(IsButtonClassName(L"Edit"));
    // The whole name must match: a longer or shorter name fails, as do an empty string and null.
    EXPECT_FALSE(IsButtonClassName(L"BUTTONS"));
    EXPECT_FALSE(IsButtonClassName(L"BUTTO"));
    EXPECT_FALSE(IsButtonClassName(L""));
    EXPECT_FALSE(IsButtonClassName(nullptr));
}

} // namespace
