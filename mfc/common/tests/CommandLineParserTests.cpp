/*
 * Exercises CCommandLine, which keeps the raw line in text and the split pieces in arguments,
 * together with the helpers that parse and expand %NAME% environment references. A line is built
 * from an argv array, from narrow or wide text, or by repeated append, and each build parses the
 * whole text again and calls the overridable onParsed hook. Option lookups ignore case and need
 * the switch character, which is '/' unless switchChar is set before appending. Arguments come
 * back as UTF-8 whatever the input width, and references are expanded only for splitting while
 * text keeps the line as written.
 */
#include "CommandLineParser.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the parsed arguments into a std::vector so whole lists compare in one EXPECT_EQ; a line
// with no arguments gives an empty vector because count() is then 0.
std::vector<std::string> Arguments(const CCommandLine& line)
{
    std::vector<std::string> items;
    for (int i = 0; i < line.arguments.count(); ++i)
        items.push_back(line.arguments.item(i));
    return items;
}

using Items = std::vector<std::string>;

// Building from argv joins the items with one blank after each, trailing blank included; an item
// with a blank is wrapped in quotes, one already wrapped is kept as it is, and the parse drops the
// quotes again so the arguments equal the inputs without them.
TEST(CommandLineBuilding, ArgumentsWithBlanksAreQuotedUnlessAlreadyQuoted)
{
    char program[] = "prog.exe";
    char option[] = "/x";
    char path[] = "C:\\Program Files\\a.txt";
    char quoted[] = "\"C:\\x y\"";
    char* argv[] = {program, option, path, quoted};
    const CCommandLine line(4, argv);
    EXPECT_STREQ(line.text.str(), "prog.exe /x \"C:\\Program Files\\a.txt\" \"C:\\x y\" ");
    EXPECT_EQ(Arguments(line), (Items{"prog.exe", "/x", "C:\\Program Files\\a.txt", "C:\\x y"}));
}

// Blanks and runs of blanks separate arguments but a tab does not, so b\t stays one piece; quotes
// group blanks into one argument and two quotes in a row inside a quoted piece give one literal
// quote, while empty or all-blank text gives no arguments.
TEST(CommandLineBuilding, SplitsAtBlanksWithQuoteGrouping)
{
    struct Case {
        const char* text;
        Items arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a  b\t c", {"a", "b\t", "c"}},
        {"/out \"my file.txt\" /q", {"/out", "my file.txt", "/q"}},
        {"say \"a \"\"quoted\"\" word\"", {"say", "a \"quoted\" word"}},
    };
    // A fresh line for each case, so no arguments carry over from the previous text.
    for (const Case& c : cases) {
        CCommandLine parsed;
        parsed.append(c.text);
        EXPECT_EQ(Arguments(parsed), c.arguments) << c.text;
    }
}

// The second append is added to text as given, its leading blank included, and the arguments are
// those of the joined line; clear empties both text and arguments.
TEST(CommandLineBuilding, AppendParsesTheWholeLineOnce)
{
    CCommandLine line;
    line.append("/a one");
    line.append(" /b");
    EXPECT_STREQ(line.text.str(), "/a one /b");
    EXPECT_EQ(Arguments(line), (Items{"/a", "one", "/b"}));
    line.clear();
    EXPECT_STREQ(line.text.str(), "");
    EXPECT_TRUE(Arguments(line).empty());
}

// Both widths end as the same UTF-8 bytes, so callers see one encoding whichever constructor built
// the line.
TEST(CommandLineBuilding, NarrowTextIsReadInTheAnsiCodePageAndWideAsUtf16)
{
    // e-acute in the ANSI page (Latin-1 byte 0xE9) and in UTF-16.
    const CCommandLine narrow("/name caf\xE9");
    const CCommandLine wide(L"/name caf\u00E9");
    EXPECT_EQ(Arguments(narrow), (Items{"/name", "caf\xC3\xA9"}));
    EXPECT_EQ(Arguments(wide), (Items{"/name", "caf\xC3\xA9"}));
}

// Counts onParsed calls to show that the hook is virtual and runs after each parse.
struct CountingParser : CCommandLine {
    void onParsed() override { ++parses; }
    int parses = 0;
};

// Two appends give two calls, so work placed in onParsed repeats on every append.
TEST(CommandLineBuilding, EveryParseCallsTheHook)
{
    CountingParser line;
    line.append("/a");
    line.append("/b");
    EXPECT_EQ(line.parses, 2);
}

// The name may be given with or without the switch character and in any case; findOption gives the
// argument index, 3 for /Out with prog at 0. Plain words never match, the prefix o does not match
// out, and a null name or an empty line gives -1.
TEST(CommandLineOptions, FoundIgnoringCaseWithOrWithoutTheSwitch)
{
    const CCommandLine line(L"prog /x file /Out");
    EXPECT_TRUE(line.hasOption("X"));
    EXPECT_TRUE(line.hasOption("/X"));
    EXPECT_TRUE(line.hasOption("/x"));
    EXPECT_TRUE(line.hasOption(L"out"));
    EXPECT_EQ(line.findOption("out"), 3);
    EXPECT_FALSE(line.hasOption("file"));  // not an option: no switch character
    EXPECT_FALSE(line.hasOption("o"));
    EXPECT_EQ(line.findOption(nullptr), -1);
    EXPECT_EQ(CCommandLine().findOption("x"), -1);
}

// With '-' as switch character only arguments starting with '-' are options, so /x becomes a plain
// word.
TEST(CommandLineOptions, OtherSwitchCharacter)
{
    CCommandLine line;
    line.switchChar = '-';
    line.append("-v /x");
    EXPECT_TRUE(line.hasOption("v"));
    EXPECT_TRUE(line.hasOption("-v"));
    EXPECT_FALSE(line.hasOption("x"));
}

// getOptionValue returns 0 when the option is present and -1 when not, and the output is
// overwritten in every case here, stale becoming empty when no value follows or the option is
// absent; an option right after is never taken as the value. The narrow and wide forms of name and
// output agree, checked by turning the wide value back into UTF-8.
TEST(CommandLineOptions, Values)
{
    struct Case {
        const wchar_t* line;
        const char* name;
        int result;
        const char* value;
    } cases[] = {
        {L"/out file.txt", "out", 0, "file.txt"},
        {L"/out /quiet", "out", 0, ""},  // the next argument is an option
        {L"/out", "out", 0, ""},
        {L"/out file.txt", "missing", -1, ""},
        {L"/OUT \"a b\"", "/out", 0, "a b"},
    };
    for (const Case& c : cases) {
        const CCommandLine line(c.line);
        DString value("stale");
        EXPECT_EQ(line.getOptionValue(c.name, value), c.result) << c.name;
        EXPECT_STREQ(value.str(), c.value) << c.name;
        DWString wide;
        EXPECT_EQ(line.getOptionValue(c.name, wide), c.result);
        DWString fromWideName;
        DWString wideName;
        wideName.assign(c.name, -1);
        EXPECT_EQ(line.getOptionValue(wideName.str(), fromWideName), c.result);
        DString back;
        back.assignWide(fromWideName.str());
        EXPECT_STREQ(back.str(), c.value);
    }
}

// The parse first turns doubled quotes into single ones and getOptionTextUtf8 then strips one
// outer pair. For /c the eight quotes parse as an opening quote, three doubled pairs giving three
// literal quotes, and a closing quote, so the value is """ and stripping one pair leaves a single
// quote; /a goes from """x y""" to "x y" to x y. An absent option clears the output.
TEST(CommandLineOptions, OptionTextLosesOneEnclosingPairOfQuotes)
{
    // A doubled quote inside a quoted piece is a literal quote, so the value can keep quotes.
    const CCommandLine line(L"/a \"\"\"x y\"\"\" /b plain /c \"\"\"\"\"\"\"\"");
    DString text;
    line.getOptionTextUtf8(text, "a");
    EXPECT_STREQ(text.str(), "x y");
    line.getOptionTextUtf8(text, "b");
    EXPECT_STREQ(text.str(), "plain");
    line.getOptionTextUtf8(text, "c");
    EXPECT_STREQ(text.str(), "\"");  // the value """ loses one pair only
    line.getOptionTextUtf8(text, "missing");
    EXPECT_STREQ(text.str(), "");
}

// removeOption drops the option and, with withValue, the next argument too, but only when that
// argument is not itself an option; an option at the end loses just itself and an unknown name
// changes nothing.
TEST(CommandLineOptions, RemoveOptionWithAndWithoutValue)
{
    struct Case {
        const wchar_t* line;
        const char* name;
        bool withValue;
        Items left;
    } cases[] = {
        {L"/out file.txt /q", "out", true, {"/q"}},
        {L"/out file.txt /q", "out", false, {"file.txt", "/q"}},
        {L"/out /q", "out", true, {"/q"}},  // an option is never taken as the value
        {L"a /out", "out", true, {"a"}},
        {L"/out file.txt", "missing", true, {"/out", "file.txt"}},
    };
    for (const Case& c : cases) {
        CCommandLine line(c.line);
        line.removeOption(c.name, c.withValue);
        EXPECT_EQ(Arguments(line), c.left) << c.name;
    }
}

// appendArguments adds every argument after the existing text and returns how many it added;
// options go in bare, all others quoted, each followed by a blank.
TEST(CommandLineArguments, AppendedOptionsPlainAndOthersQuoted)
{
    const CCommandLine line(L"prog.exe /x \"C:\\a b.txt\" y");
    DString out("start ");
    EXPECT_EQ(line.appendArguments(out), 4);
    EXPECT_STREQ(out.str(), "start \"prog.exe\" /x \"C:\\a b.txt\" \"y\" ");
    // Read back, the appended text gives the same arguments.
    CCommandLine back;
    // Skipping the 6 characters of "start " leaves only the appended part, whose parse must give
    // the original arguments back.
    back.append(out.str() + 6);
    EXPECT_EQ(Arguments(back), Arguments(line));
}

// The extension match ignores case and a leading dot in the request, gives the first matching
// argument in line order, and clears the output when none matches.
TEST(CommandLineArguments, FirstArgumentWithExtension)
{
    const CCommandLine line(L"a.txt B.PDF c.pdf");
    DString found;
    line.findArgumentWithExtensionUtf8(found, "pdf");
    EXPECT_STREQ(found.str(), "B.PDF");
    line.findArgumentWithExtensionUtf8(found, ".TXT");
    EXPECT_STREQ(found.str(), "a.txt");
    line.findArgumentWithExtensionUtf8(found, "doc");
    EXPECT_STREQ(found.str(), "");
}

// Returns 0 only for a % then a name such as TEMP, MY_DIR or a1 then a %, with any text allowed
// after it; an empty name, a hyphen, a % missing on either side, and empty or null text give -1
// and an emptied output.
TEST(EnvironmentReferences, ParsedNames)
{
    struct Case {
        const char* text;
        int result;
        const char* name;
    } cases[] = {
        {"%TEMP%", 0, "TEMP"},
        {"%MY_DIR%\\x", 0, "MY_DIR"},
        {"%a1%", 0, "a1"},
        {"%%", -1, ""},
        {"%A-B%", -1, ""},
        {"%TEMP", -1, ""},
        {"TEMP%", -1, ""},
        {"%", -1, ""},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        DString name("stale");
        EXPECT_EQ(ParseEnvironmentReference(c.text, name), c.result) << c.text;
        EXPECT_STREQ(name.str(), c.name) << c.text;
    }
    DString name("stale");
    EXPECT_EQ(ParseEnvironmentReference(nullptr, name), -1);
    EXPECT_STREQ(name.str(), "");
}

// A reference is replaced only when its variable has a value other than blanks, otherwise %NAME%
// stays as written. In 100%%KRV_CMD_DIR% the empty %% is no reference, so the second % opens the
// one that expands. With an unset first name, its closing % is taken as the opening of the next
// reference, which is why the output reads %KRV_CMD_UNSETC:\Temp; a lone % as in 50% off stays.
TEST(EnvironmentReferences, ExpandedWhenTheVariableHasAValue)
{
    SetVariable("KRV_CMD_DIR", "C:\\Temp");
    SetVariable("KRV_CMD_BLANK", "  ");
    UnsetVariable("KRV_CMD_UNSET");
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%KRV_CMD_DIR%\\log.txt", "C:\\Temp\\log.txt"},
        {"%krv_cmd_dir%", "C:\\Temp"},  // names are upper-cased before the lookup
        {"%KRV_CMD_UNSET%\\log.txt", "%KRV_CMD_UNSET%\\log.txt"},
        {"%KRV_CMD_BLANK%", "%KRV_CMD_BLANK%"},
        {"100%%KRV_CMD_DIR%", "100%C:\\Temp"},
        {"%KRV_CMD_UNSET%KRV_CMD_DIR%", "%KRV_CMD_UNSETC:\\Temp"},
        {"50% off", "50% off"},
    };
    for (const Case& c : cases) {
        DString out;
        ExpandEnvironmentReferences(c.text, out);
        EXPECT_STREQ(out.str(), c.expanded) << c.text;
    }
    // The parse splits the expanded line, so a value with a blank can make two arguments.
    SetVariable("KRV_CMD_SPACE", "a b");
    const CCommandLine line(L"/in %KRV_CMD_SPACE% \"%KRV_CMD_SPACE%\"");
    EXPECT_EQ(Arguments(line), (Items{"/in", "a", "b", "a b"}));
    // Only the argument list sees the expanded values; text keeps the references.
    EXPECT_STREQ(line.text.str(), "/in %KRV_CMD_SPACE% \"%KRV_CMD_SPACE%\"");
    // Unset at the end so later tests in the process never see these variables; a failed EXPECT
    // does not return early, so these lines still run.
    UnsetVariable("KRV_CMD_DIR");
    UnsetVariable("KRV_CMD_BLANK");
    UnsetVariable("KRV_CMD_SPACE");
}

}  // namespace
