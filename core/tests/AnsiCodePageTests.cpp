// The ANSI code page conversions: DString::assignWideAsAnsi, DWString::assignAnsi,
// DWString::fromAnsi, DUtf8StringFromUiString (ANSI form) and the BSTR members. On Windows the
// results are compared with what MultiByteToWideChar / WideCharToMultiByte (CP_ACP) return in
// the same run; the host stand-in is Latin-1.
#include "AnsiCodePage.h"
#include "DString.h"
#include "DWString.h"
#include "TextEncodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <oleauto.h>
#endif

namespace {

// Builds the string one code unit at a time, so a surrogate pair is given as its two units.
std::wstring Wide(std::initializer_list<unsigned> units)
{
    std::wstring s;
    for (unsigned u : units)
        s.push_back(static_cast<wchar_t>(u));
    return s;
}

// Wide texts that every code page meets: plain, accented, beyond Latin-1, a surrogate pair.
std::vector<std::wstring> WideSamples()
{
    return {
        Wide({0x41, 0x62, 0x63}),
        Wide({0x63, 0x61, 0x66, 0xE9}),
        Wide({0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC}),
        Wide({0x20AC, 0x41}),
        Wide({0x4E2D, 0x6587}),
        Wide({0x41, 0xD83D, 0xDE00, 0x42}),
        Wide({0x3A9, 0x3B1}),
    };
}

// Narrow texts with bytes from the whole range.
std::vector<std::string> AnsiSamples()
{
    std::string all;
    // Every byte from 1 to 255; 0 is left out because it would end the C string passed to
    // assignAnsi.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    return {"plain", "caf\xE9", "\x80\x81\x9F", "\xA4\xC4\xFF", all};
}

#ifdef _WIN32
std::string SystemWideToAnsi(const std::wstring& text)
{
    BOOL usedDefault = FALSE;
    // With a UTF-8 active code page, the default character and its flag must be null, or
    // WideCharToMultiByte fails.
    const bool takesDefault = GetACP() != CP_UTF8;
    // The first call, with no buffer, returns the byte count; the second fills a string of that
    // size.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                      0, takesDefault ? "?" : nullptr,
                                      takesDefault ? &usedDefault : nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                        takesDefault ? "?" : nullptr, takesDefault ? &usedDefault : nullptr);
    return out;
}

std::wstring SystemAnsiToWide(const std::string& text)
{
    const int n =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}
#else
// The host stand-in: Latin-1.
std::string SystemWideToAnsi(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned u = static_cast<unsigned>(text[i]);
        // A high surrogate followed by another unit swallows that unit, so the pair becomes one
        // '?'. For example, A, pair, B gives "A?B".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size())
            ++i;
        out.push_back(u <= 0xFF ? static_cast<char>(u) : '?');
    }
    return out;
}

std::wstring SystemAnsiToWide(const std::string& text)
{
    std::wstring out;
    // Each byte maps to the code point of the same value.
    for (unsigned char b : text)
        out.push_back(static_cast<wchar_t>(b));
    return out;
}
#endif

TEST(AnsiCodePage, DStringAssignWideAsAnsiMatchesTheSystem)
{
    for (const std::wstring& text : WideSamples()) {
        DString s("previous");
        // A length of -1 reads up to the terminating zero, while a length of 1 converts only the
        // first unit.
        s.assignWideAsAnsi(text.c_str(), -1);
        EXPECT_EQ(std::string(s.str(), static_cast<size_t>(s.length())), SystemWideToAnsi(text));
        // The converted text stays zero-terminated.
        EXPECT_EQ(s.str()[s.length()], 0);
        DString counted;
        counted.assignWideAsAnsi(text.c_str(), 1);
        EXPECT_EQ(std::string(counted.str(), static_cast<size_t>(counted.length())),
                  SystemWideToAnsi(text.substr(0, 1)));
    }
}

TEST(AnsiCodePage, DWStringAssignAnsiMatchesTheSystem)
{
    for (const std::string& text : AnsiSamples()) {
        DWString w(L"previous");
        w.assignAnsi(text.c_str());
        EXPECT_EQ(std::wstring(w.str(), static_cast<size_t>(w.length())), SystemAnsiToWide(text));
        EXPECT_EQ(w.str()[w.length()], 0);
        const DWString from = DWString::fromAnsi(text.c_str());
        EXPECT_EQ(std::wstring(from.str(), static_cast<size_t>(from.length())),
                  SystemAnsiToWide(text));
    }
}

TEST(AnsiCodePage, UiStringFromAnsiIsTheUtf8OfTheSystemConversion)
{
    for (const std::string& text : AnsiSamples()) {
        const DUtf8StringFromUiString ui(text.c_str());
        // Building a DString from the system's wide result gives the expected UTF-8 bytes, so ui
        // must equal ANSI to wide to UTF-8.
        const DString expected(SystemAnsiToWide(text).c_str());
        EXPECT_EQ(std::string(ui.str(), static_cast<size_t>(ui.length())),
                  std::string(expected.str(), static_cast<size_t>(expected.length())));
    }
}

TEST(AnsiCodePage, EmptyAndNullTexts)
{
    DString s("x");
    // A null source empties the string whatever the count.
    s.assignWideAsAnsi(nullptr, 4);
    EXPECT_EQ(s.length(), 0);
    s = "x";
    const wchar_t startsWithNul[] = {0, L'a', L'b', 0};
    s.assignWideAsAnsi(startsWithNul, 3); // a first unit of 0 empties, whatever the length
    EXPECT_EQ(s.length(), 0);
    DWString w(L"x");
    w.assignAnsi(nullptr);
    EXPECT_EQ(w.length(), 0);
    w.assign(L"x");
    w.assignAnsi("");
    EXPECT_EQ(w.length(), 0);
}

TEST(AnsiCodePage, LongTextsGrowTheStrings)
{
    const std::wstring longWide(5000, static_cast<wchar_t>(0xE9));
    DString s;
    s.assignWideAsAnsi(longWide.c_str(), -1);
    // 5000 units are compared with the system result in full, not just by length.
    EXPECT_EQ(std::string(s.str(), static_cast<size_t>(s.length())), SystemWideToAnsi(longWide));
    const std::string longAnsi(5000, 'k');
    DWString w;
    w.assignAnsi(longAnsi.c_str());
    EXPECT_EQ(w.length(), 5000);
}

#ifdef _WIN32
TEST(Bstr, DWStringAndDStringMakeSystemStrings)
{
    const DWString w(Wide({0x41, 0xE9, 0xD83D, 0xDE00}).c_str());
    BSTR b = w.toBstr();
    ASSERT_NE(b, nullptr);
    // SysStringLen counts UTF-16 units, so the pair counts as two of the four.
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(std::wstring(b, SysStringLen(b)), std::wstring(w.str()));
    SysFreeString(b);

    const DString s("caf\xC3\xA9");
    BSTR c = s.toBSTR();
    ASSERT_NE(c, nullptr);
    // toBSTR decodes the UTF-8 held by DString, so the final two bytes become the single unit
    // 0xE9.
    EXPECT_EQ(std::wstring(c, SysStringLen(c)), Wide({0x63, 0x61, 0x66, 0xE9}));
    SysFreeString(c);

    const DWString empty;
    BSTR e = empty.toBstr();
    // Even an empty DWString yields a real zero-length BSTR, which must still be freed.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(SysStringLen(e), 0u);
    SysFreeString(e);
}
#endif

} // namespace
