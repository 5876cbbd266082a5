/*
 * These tests pin down how a hit key, made of a key code plus Ctrl, Shift and Alt flags, turns to
 * and from text. Parse reads modifier prefixes in any order and case, then a named key or one
 * character. Format writes modifiers in the fixed order Ctrl, Shift, Alt and appends to the string
 * it is given. A round-trip test checks that each printable key and every modifier combination
 * survive Format followed by Parse. The helpers FindTextNoCase and IsAsciiAlnum, which the
 * parser's behaviour reflects, are checked on their own edge cases.
 */
#include "PluginHitKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Formats into a fresh DString so the result holds only the key's own text, since Format appends
// rather than replaces.
std::string Text(const PluginHitKey& key)
{
    DString out;
    key.Format(out);
    return out.str();
}

struct ParseCase {
    const char* text;
    int32 keyCode;
    bool ctrl;
    bool shift;
    bool alt;
    const char* formatted;
};

// "F10" and "Spaces" yield only their first character, 'F' (70) and 'S' (83). "Control+" is not a
// modifier, so "Control+x" gives plain 'x'. A character that is not a letter or digit, as in
// "Ctrl+#", leaves the key code at 0. Only "Space" and "Backspace", in any case, are named keys.
const ParseCase kParseCases[] = {
    {"Ctrl+Shift+Space", 32, true, true, false, "Ctrl+Shift+Space"},
    {"ctrl+shift+space", 32, true, true, false, "Ctrl+Shift+Space"},
    {"Ctrl+Shift+Backspace", 8, true, true, false, "Ctrl+Shift+Backspace"},
    {"BACKSPACE", 8, false, false, false, "Backspace"},
    {"Alt+b", 98, false, false, true, "Alt+b"},
    {"Alt+B", 66, false, false, true, "Alt+B"},
    {"Shift+Alt+Ctrl+7", 55, true, true, true, "Ctrl+Shift+Alt+7"},
    {"F10", 70, false, false, false, "F"},
    {"Ctrl+", 0, true, false, false, "Ctrl+"},
    {"Ctrl+Shift+", 0, true, true, false, "Ctrl+Shift+"},
    {"Alt+", 0, false, false, true, "Alt+"},
    {"Ctrl+#", 0, true, false, false, "Ctrl+"},
    {"Spaces", 83, false, false, false, "S"},
    {"Control+x", 120, false, false, false, "x"},
    {"", 0, false, false, false, ""},
};

class HitKeyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HitKeyParse, GivesKeyModifiersAndText)
{
    const ParseCase& c = GetParam();
    PluginHitKey key;
    // Starts from a non-default key code and Alt flag, so every row, including the empty text,
    // also shows that Parse resets all four fields before reading.
    key.keyCode = 99;
    key.alt = true;
    key.Parse(c.text);
    EXPECT_EQ(key.keyCode, c.keyCode);
    EXPECT_EQ(key.ctrl, c.ctrl);
    EXPECT_EQ(key.shift, c.shift);
    EXPECT_EQ(key.alt, c.alt);
    EXPECT_EQ(Text(key), c.formatted);
}

INSTANTIATE_TEST_SUITE_P(Texts, HitKeyParse, ::testing::ValuesIn(kParseCases));

TEST(HitKeyFormat, KeyCodesRoundTrip)
{
    const int32 codes[] = {8, 32, '0', '9', 'A', 'Z', 'a', 'z'};
    for (int32 code : codes) {
        // Bits 1, 2 and 4 of the loop counter choose Ctrl, Shift and Alt, so the eight values
        // cover every combination once.
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            PluginHitKey key;
            key.keyCode = code;
            key.ctrl = (modifiers & 1) != 0;
            key.shift = (modifiers & 2) != 0;
            key.alt = (modifiers & 4) != 0;
            PluginHitKey back;
            back.Parse(Text(key).c_str());
            EXPECT_EQ(back.keyCode, code) << Text(key);
            EXPECT_EQ(back.ctrl, key.ctrl) << Text(key);
            EXPECT_EQ(back.shift, key.shift) << Text(key);
            EXPECT_EQ(back.alt, key.alt) << Text(key);
        }
    }
}

TEST(HitKeyFormat, KeysWithoutTextGiveOnlyModifiers)
{
    const struct {
        int32 keyCode;
        const char* text;
    } cases[] = {{0, "Ctrl+"}, {13, "Ctrl+"}, {'-', "Ctrl+"}, {0x141, "Ctrl+A"}, {-1, "Ctrl+"}};
    for (const auto& c : cases) {
        PluginHitKey key;
        key.keyCode = c.keyCode;
        key.ctrl = true;
        EXPECT_EQ(Text(key), c.text) << c.keyCode;
    }
}

TEST(HitKeyFormat, AppendsToExistingText)
{
    PluginHitKey key;
    key.Parse("Shift+Space");
    DString out("key: ");
    key.Format(out);
    EXPECT_STREQ(out.str(), "key: Shift+Space");
}

TEST(HitKeyClear, RemovesKeyAndModifiers)
{
    PluginHitKey key;
    key.Parse("Ctrl+Shift+Alt+q");
    key.Clear();
    EXPECT_EQ(key.keyCode, 0);
    EXPECT_FALSE(key.ctrl || key.shift || key.alt);
}

TEST(FindTextNoCase, FindsFirstMatchIgnoringCase)
{
    // Offsets: "CTRL+" starts at index 2, and "b+c" at index 7, just after the first "ctrl+" match
    // ends.
    const char text[] = "a+CTRL+b+ctrl+";
    EXPECT_EQ(FindTextNoCase(text, "ctrl+"), text + 2);
    EXPECT_EQ(FindTextNoCase(text, "b+C"), text + 7);
    EXPECT_EQ(FindTextNoCase(text, "ctrl++"), nullptr);
    // An empty needle, a null or empty haystack, and a needle longer than the haystack all return
    // null rather than a pointer.
    EXPECT_EQ(FindTextNoCase(text, ""), nullptr);
    EXPECT_EQ(FindTextNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(FindTextNoCase("", "a"), nullptr);
    EXPECT_EQ(FindTextNoCase("Ct", "Ctrl+"), nullptr);
}

TEST(IsAsciiAlnum, AcceptsOnlyDigitsAndLetters)
{
    // All 256 byte values are tried. Those above 127 become negative as char and must still be
    // rejected.
    for (int c = 0; c < 256; ++c) {
        const bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        EXPECT_EQ(IsAsciiAlnum(static_cast<char>(c)), expected) << c;
    }
}

} // namespace
