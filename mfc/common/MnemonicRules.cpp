/*
 * Holds the pure helpers of the button mnemonic test: they sort mapped key characters by ASCII
 * letters and digits and compare window class names, without Windows calls.
 */
#include "MnemonicRules.h"

namespace {

bool IsAsciiAlphanumeric(unsigned c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool EqualsIgnoringAsciiCase(const wchar_t* text, const char* upper)
{
    // The pattern is walked to its end, and the text must end at the same place, so "BUTTONS"
    // fails. Only a to z are folded.
    for (; *upper; ++text, ++upper) {
        wchar_t c = *text;
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != static_cast<wchar_t>(*upper))
            return false;
    }
    return *text == L'\0';
}

} // namespace

int16 MnemonicCharOf(unsigned mappedChar)
{
    // The whole value is tested, not only the low byte: 0x0141 is not alphanumeric, so it becomes
    // 0x0100.
    const unsigned kept = IsAsciiAlphanumeric(mappedChar) ? mappedChar : (mappedChar & 0xFF00u);
    return static_cast<int16>(static_cast<uint16>(kept));
}

bool IsMnemonicLowByte(int16 keyChar)
{
    return IsAsciiAlphanumeric(static_cast<unsigned>(keyChar) & 0xFFu);
}

bool IsButtonClassName(const wchar_t* className)
{
    return className && (EqualsIgnoringAsciiCase(className, "BUTTON") || EqualsIgnoringAsciiCase(className, "CHECKBOX"));
}
