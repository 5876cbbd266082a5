#pragma once
// The text forms of the viewer's script: words of a line, numbers, versions and key names.
// No Windows calls.

#include <cstdint>
#include <string>
#include <vector>

// The words of a script line: separated by blanks, "double quotes" keep blanks; inside them \"
// is a quote and \\ a backslash, other backslashes stay (Windows paths).
// A line whose first word starts with # is a comment: no words. False for an unclosed quote.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words);

// Decimal or 0x-hexadecimal, the whole text, within [min, max]. False otherwise.
bool ParseScriptNumber(const std::string& text, long long min, long long max, long long& value);

// "M.m" with both parts 0..65535.
bool ParseViewerVersion(const std::string& text, uint16_t& major, uint16_t& minor);

// A key "Ctrl+Shift+Space": modifiers Ctrl (2), Shift (1) and Alt (4) in any order and case,
// then "Space" (32), "Backspace" (8) or one printable character. False for anything else.
bool ParseKeyText(const std::string& text, char& key, uint16_t& modifiers);
// The text form of a key: "Ctrl+", "Alt+", "Shift+" as set, then "Space", "Backspace", the
// character, or "#N" for other codes; "none" for key 0.
std::string FormatKeyText(char key, uint16_t modifiers);

// text in double quotes, with " and \ escaped and control characters as \xNN.
std::string QuoteText(const std::string& text);
// value as 0x followed by lower-case hexadecimal digits.
std::string HexText(uint32_t value);
