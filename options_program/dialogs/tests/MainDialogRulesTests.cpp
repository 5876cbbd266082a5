#include "MainDialogRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MainDialogRules, SystemCommandsSixteenToThirtyOneOpenTheAboutBox)
{
    struct Case {
        unsigned command;
        bool about;
    };
    const Case cases[] = {
        {0x0F, false}, {0x10, true}, {0x11, true}, {0x1F, true}, {0x20, false},
        {0xF060, false}, // close
        {0xF020, false}, // minimise
        {0x10010, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAboutBoxCommand(c.command), c.about) << c.command;
}

TEST(MainDialogRules, ClosingOnlyHidesWhileAProxyIsAttached)
{
    EXPECT_EQ(ClosingWithProxy(true), MainDialogClosing::HideWindow);
    EXPECT_EQ(ClosingWithProxy(false), MainDialogClosing::EndDialog);
}

} // namespace
