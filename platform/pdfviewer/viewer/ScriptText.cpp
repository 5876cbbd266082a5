/*
 * Converts script text to values and back: SplitScriptLine splits a line into words grouped by
 * double quotes, and ParseScriptNumber reads a bounded decimal or 0x number, which
 * ParseViewerVersion uses for each half of "M.m". ParseKeyText and FormatKeyText share the same
 * modifier bits (Shift 1, Ctrl 2, Alt 4). No function keeps state between calls.
 */
#include "ScriptText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cerrno>

bool SplitScriptLine(const std::string& line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    while (true) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == line.size())
            break;
        // Only a # that opens the first word makes a comment line; in "go #2" the "#2" is an
        // ordinary word.
        if (words.empty() && line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                // The words already found are cleared so a caller never sees part of a failed
                // line.
                words.clear();
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool ParseScriptNumber(const std::string& text, long long min, long long max, long long& value)
{
    // strtoll would skip leading blanks, so they are refused here to make the whole text the
    // number.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long long parsed = hex ? static_cast<long long>(std::strtoull(text.c_str() + 2, &end, 16))
                                 : std::strtoll(text.c_str(), &end, 10);
    // ERANGE catches overflow, a nonzero end character catches trailing text such as "12a", and a
    // minus right after 0x is refused because strtoull would accept and negate it; "0x1F" in
    // 0..65535 gives 31.
    if (errno != 0 || *end != '\0' || (hex && text[2] == '-') || parsed < min || parsed > max)
        return false;
    value = parsed;
    return true;
}

bool ParseViewerVersion(const std::string& text, uint16_t& major, uint16_t& minor)
{
    // Only the first dot splits, so "1.2.3" fails on the minor part "2.3" and "11." fails on an
    // empty minor.
    const size_t dot = text.find('.');
    long long m = 0, n = 0;
    if (dot == std::string::npos || !ParseScriptNumber(text.substr(0, dot), 0, 65535, m)
        || !ParseScriptNumber(text.substr(dot + 1), 0, 65535, n))
        return false;
    major = static_cast<uint16_t>(m);
    minor = static_cast<uint16_t>(n);
    return true;
}

namespace {

bool SameLetters(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

bool ParseKeyText(const std::string& text, char& key, uint16_t& modifiers)
{
    uint16_t mods = 0;
    size_t start = 0;
    while (true) {
        const size_t plus = text.find('+', start);
        // A last part of "+" alone is the plus key itself.
        if (plus == std::string::npos || plus + 1 == text.size())
            break;
        // Every part before the last '+' must name a modifier, so an empty part as in "+a" fails;
        // "Shift+Ctrl+a" gives modifiers 3 and key 'a', and "Ctrl++" gives Ctrl with the plus key.
        const std::string part = text.substr(start, plus - start);
        if (SameLetters(part, "ctrl"))
            mods |= 2;
        else if (SameLetters(part, "shift"))
            mods |= 1;
        else if (SameLetters(part, "alt"))
            mods |= 4;
        else
            return false;
        start = plus + 1;
    }
    const std::string last = text.substr(start);
    if (SameLetters(last, "space"))
        key = 32;
    else if (SameLetters(last, "backspace"))
        key = 8;
    else if (last.size() == 1 && std::isgraph(static_cast<unsigned char>(last[0])))
        key = last[0];
    else
        return false;
    modifiers = mods;
    return true;
}

std::string FormatKeyText(char key, uint16_t modifiers)
{
    if (key == 0)
        return "none";
    std::string text;
    // Modifiers are always written Ctrl, Alt, Shift, whatever order they were parsed in.
    if (modifiers & 2)
        text += "Ctrl+";
    if (modifiers & 4)
        text += "Alt+";
    if (modifiers & 1)
        text += "Shift+";
    const unsigned char code = static_cast<unsigned char>(key);
    if (code == 32)
        text += "Space";
    else if (code == 8)
        text += "Backspace";
    else if (std::isgraph(code))
        text += key;
    else
        text += "#" + std::to_string(code);
    return text;
}

std::string QuoteText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (code < 32 || code == 127) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", code);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string HexText(uint32_t value)
{
    char text[16];
    // 255 gives "0xff"; the longest result is 10 characters, within the 16-byte buffer.
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}
