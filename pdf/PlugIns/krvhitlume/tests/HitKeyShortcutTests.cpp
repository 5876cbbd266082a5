/*
 * Checks how a parsed key text turns into a shortcut's character code and modifier bits, and how
 * the menu title and help text show it. Each case parses the text, copies it into a fresh shortcut
 * with set, then formats both texts from the same base title.
 */
#include "HitKeyShortcut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HitKeyShortcut, CharacterModifiersAndTexts)
{
    // In these cases only Space and Backspace put the key into the menu title. The help text
    // always appends the key, so an empty key leaves "Next Hit - " with a trailing space.
    struct Case {
        const char* key;
        int keyChar;
        int modifiers;
        const char* menuTitle;
        const char* helpText;
    } const cases[] = {
        {"Ctrl+Shift+Space", 32, kShortcutCtrl | kShortcutShift, "Next Hit (Ctrl+Shift+Space)",
         "Next Hit - Ctrl+Shift+Space"},
        {"Ctrl+Shift+Backspace", 8, kShortcutCtrl | kShortcutShift, "Next Hit (Ctrl+Shift+Backspace)",
         "Next Hit - Ctrl+Shift+Backspace"},
        {"Ctrl+Alt+N", 'N', kShortcutCtrl | kShortcutAlt, "Next Hit", "Next Hit - Ctrl+Alt+N"},
        {"Alt+b", 'b', kShortcutAlt, "Next Hit", "Next Hit - Alt+b"},
        {"", 0, 0, "Next Hit", "Next Hit - "},
    };
    for (const Case& c : cases) {
        PluginHitKey key;
        key.Parse(c.key);
        HitKeyShortcut shortcut;
        shortcut.set(key);
        DString menu;
        DString help;
        shortcut.menuTitle("Next Hit", menu);
        shortcut.helpText("Next Hit", help);
        EXPECT_EQ(shortcut.keyChar, c.keyChar) << c.key;
        EXPECT_EQ(shortcut.modifiers, c.modifiers) << c.key;
        EXPECT_STREQ(menu.str(), c.menuTitle) << c.key;
        EXPECT_STREQ(help.str(), c.helpText) << c.key;
    }
}

} // namespace
