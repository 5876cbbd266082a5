/*
 * Converts a hit key between its text form and the PluginHitKey fields. Parse looks for modifier
 * prefixes anywhere in the text and takes the key from after the last '+'. Format writes the
 * modifiers in a fixed Ctrl, Shift, Alt order, so a key that Parse produced formats to text that
 * parses back to the same key.
 */
#include "PluginHitKey.h"

#include "TextCompare.h"

#include <cstring>

namespace {

const char kCtrl[] = "Ctrl+";
const char kShift[] = "Shift+";
const char kAlt[] = "Alt+";
const char kSpaceText[] = "Space";
const char kBackspaceText[] = "Backspace";

} // namespace

const char* FindTextNoCase(const char* text, const char* part)
{
    if (text == nullptr || part == nullptr || *part == 0)
        return nullptr;
    const size_t partLength = strlen(part);
    // Each start position is tried in turn, so the first match wins; for example "alt+b" against
    // "Alt+" matches at position 0.
    for (const char* p = text; *p != 0; ++p) {
        if (EqualNoCase(p, part, static_cast<std::ptrdiff_t>(partLength)))
            return p;
    }
    return nullptr;
}

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void PluginHitKey::Clear()
{
    keyCode = 0;
    ctrl = false;
    shift = false;
    alt = false;
}

void PluginHitKey::Parse(const char* text)
{
    Clear();
    if (text == nullptr)
        return;
    ctrl = FindTextNoCase(text, kCtrl) != nullptr;
    shift = FindTextNoCase(text, kShift) != nullptr;
    alt = FindTextNoCase(text, kAlt) != nullptr;

    const char* lastPlus = strrchr(text, '+');
    // For example, "Ctrl+Shift+Space" gives the key "Space" and code 32; "Ctrl+" gives an empty
    // key and code 0.
    const char* key = lastPlus != nullptr ? lastPlus + 1 : text;
    if (CompareNoCase(key, kSpaceText) == 0)
        keyCode = kSpace;
    else if (CompareNoCase(key, kBackspaceText) == 0)
        keyCode = kBackspace;
    else if (IsAsciiAlnum(*key))
        keyCode = static_cast<unsigned char>(*key);
}

void PluginHitKey::Format(DString& out) const
{
    if (ctrl)
        out.append(kCtrl);
    if (shift)
        out.append(kShift);
    if (alt)
        out.append(kAlt);
    const char lowByte = static_cast<char>(keyCode & 0xFF);
    if (keyCode == kBackspace)
        out.append(kBackspaceText);
    else if (keyCode == kSpace)
        out.append(kSpaceText);
    else if (IsAsciiAlnum(lowByte))
        out.append(lowByte);
}
