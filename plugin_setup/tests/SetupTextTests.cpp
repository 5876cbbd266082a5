/*
 * Tests the setup text helpers: taking the program from a command line, the plug-in version check,
 * whitelist line edits, ASCII case changes and hex formatting. Items copies a DStringList into a
 * vector, so a whole list is compared in one assertion.
 */
#include "CommandLineProgram.h"
#include "SetupText.h"
#include "WhitelistLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

// A quoted command gives the text up to the closing quote, or to the end if there is none. An
// unquoted one ends after .exe or .com in any case, but only where a space or the end follows, so
// a.exe.bak is passed over. Without either, it ends at the first space, and the old text in out is
// replaced.
TEST(ProgramFromCommandLine, TakesTheProgramOfEveryCommandForm)
{
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\Adobe\\Reader\\AcroRd32.exe\" \"%1\"", "C:\\Program Files\\Adobe\\Reader\\AcroRd32.exe"},
        {"\"C:\\viewer.exe", "C:\\viewer.exe"},
        {"\"\" x", ""},
        {"C:\\Program Files\\Adobe\\Acrobat.EXE %1", "C:\\Program Files\\Adobe\\Acrobat.EXE"},
        {"C:\\Program Files\\Adobe\\Acrobat.exe", "C:\\Program Files\\Adobe\\Acrobat.exe"},
        {"C:\\a.exe.bak\\viewer.exe /p %1", "C:\\a.exe.bak\\viewer.exe"},
        {"C:\\viewer.com %1", "C:\\viewer.com"},
        {"C:\\viewer.com", "C:\\viewer.com"},
        {"viewer %1 more", "viewer"},
        {"", ""},
    };
    for (const auto& c : cases) {
        DString out("left over");
        GetProgramFromCommandLine(DString(c.command), out);
        EXPECT_STREQ(out.str(), c.program) << c.command;
    }
}

// Only the first four characters are compared with 1.02, so 1.02.7 and 1.020 pass, while the empty
// string and null fail. The DString overload must agree.
TEST(PluginVersion102, ComparesTheFirstFourBytes)
{
    const struct {
        const char* version;
        bool is102;
    } cases[] = {
        {"1.02", true}, {"1.02.7", true}, {"1.020", true}, {"1.0", false},
        {"1.2", false}, {"10.2", false},  {"", false},     {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPluginVersion102(c.version), c.is102) << (c.version ? c.version : "(null)");
        if (c.version) {
            EXPECT_EQ(IsPluginVersion102(DString(c.version)), c.is102) << c.version;
        }
    }
}

// AddWhitelistLines appends the entries not already present and returns how many it added, so the
// second call adds 0.
TEST(WhitelistLineEdits, AddingTwiceKeepsEachLineOnceAndForeignLinesFirst)
{
    DStringList lines;
    lines.append("FILES_ALLOW_ANY = *other*.txt");
    EXPECT_EQ(AddWhitelistLines(lines), 5);
    EXPECT_EQ(AddWhitelistLines(lines), 0);
    ASSERT_EQ(lines.count(), 6);
    EXPECT_STREQ(lines.item(0), "FILES_ALLOW_ANY = *other*.txt");
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(lines.item(i + 1), kWhitelistLines[i]);
}

// Adding matches case exactly, while removing ignores case and takes the first match of each
// entry, which is the lower-case line, so the appended copy is left.
TEST(WhitelistLineEdits, AddingComparesExactlyAndRemovingIgnoresCase)
{
    DStringList lines;
    lines.append("files_allow_any = *kvpdf.tmp");
    EXPECT_EQ(AddWhitelistLines(lines), 5); // the lower-case copy does not count
    EXPECT_EQ(lines.count(), 6);
    EXPECT_EQ(RemoveWhitelistLines(lines), 5); // the first occurrence of each, any case
    EXPECT_EQ(Items(lines), std::vector<std::string>({"FILES_ALLOW_ANY = *kvpdf.tmp"}));
}

TEST(WhitelistLineEdits, RemovingKeepsForeignLinesInOrder)
{
    DStringList lines;
    lines.append("a");
    AddWhitelistLines(lines);
    lines.append("b");
    EXPECT_EQ(RemoveWhitelistLines(lines), 5);
    EXPECT_EQ(Items(lines), std::vector<std::string>({"a", "b"}));
    EXPECT_EQ(RemoveWhitelistLines(lines), 0);
}

// Only A to Z and a to z change, so 0xC4 and punctuation stay the same, and a null pointer must be
// accepted without effect.
TEST(SetupAsciiHelpers, CaseChangesTouchOnlyAsciiLetters)
{
    EXPECT_EQ(AsciiToLower('Q'), 'q');
    EXPECT_EQ(AsciiToLower('q'), 'q');
    EXPECT_EQ(AsciiToUpper('z'), 'Z');
    EXPECT_EQ(AsciiToUpper('@'), '@');
    EXPECT_EQ(AsciiToLower('\xC4'), '\xC4');

    char text[] = "Mixed Case 1-\xC4z";
    AsciiLowerInPlace(text);
    EXPECT_STREQ(text, "mixed case 1-\xC4z");
    AsciiUpperInPlace(text);
    EXPECT_STREQ(text, "MIXED CASE 1-\xC4Z");
    AsciiLowerInPlace(nullptr);
    AsciiUpperInPlace(nullptr);
}

// Output is lower-case hex padded to two digits but never cut, and each call replaces the previous
// text.
TEST(SetupAsciiHelpers, Hex2HasAtLeastTwoDigits)
{
    const struct {
        unsigned int value;
        const char* text;
    } cases[] = {{0, "00"}, {7, "07"}, {0x1F, "1f"}, {0xABC, "abc"}, {0xFFFFFFFF, "ffffffff"}};
    DString out("old");
    for (const auto& c : cases) {
        FormatHex2(out, c.value);
        EXPECT_STREQ(out.str(), c.text);
    }
}

} // namespace
