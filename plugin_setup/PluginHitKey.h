#pragma once
// PluginHitKey: one key of the Next Hit or Previous Hit command with its modifiers, and its text
// form ("Ctrl+Shift+Space", "Alt+b", "Ctrl+"), which is also the form kept in the registry.
// Free of Windows calls.

#include "DString.h"
#include "Types.h"

struct PluginHitKey {
    static const int32 kSpace = 32;
    static const int32 kBackspace = 8;

    // 32 Space, 8 Backspace, otherwise the code of a digit or letter (case kept); 0 no key.
    int32 keyCode = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    // Key code 0, no modifiers.
    void Clear();
    // Sets the key from its text: each modifier when "Ctrl+", "Shift+" or "Alt+" occurs anywhere
    // (ignoring case); the key from the text after the last '+' (or the whole text): "Space",
    // "Backspace" (ignoring case), or the code of its first character when that is a digit or
    // letter, else 0.
    void Parse(const char* text);
    // Appends "Ctrl+", "Shift+", "Alt+" for the modifiers set, then "Backspace", "Space" or the
    // character of the key code's low byte when that is a digit or letter.
    void Format(DString& out) const;
};

// The first position of text at which part matches ignoring ASCII case; null when either is
// null or empty.
const char* FindTextNoCase(const char* text, const char* part);
// 0-9, A-Z, a-z.
bool IsAsciiAlnum(char c);
