// CCommandLine: building, expanding and splitting the command line, and the option queries.
#include "CommandLineParser.h"

#include "TextCompare.h"

#include <cstring>

namespace {

bool IsReferenceNameChar(char c)
{
    // Only ASCII letters, digits and '_' can form a name, so any other character ends it.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int ParseEnvironmentReference(const char* text, DString& name)
{
    name.clear();
    if (!text || text[0] != '%' || text[1] == '%')
        return -1;
    const char* end = text + 1;
    while (IsReferenceNameChar(*end))
        ++end;
    // An unclosed reference or an empty name fails. Example: "%PATH%x" gives PATH and 0, while
    // "%PATH x" gives -1.
    if (*end != '%' || end == text + 1)
        return -1;
    name.assignText(text + 1, end - (text + 1));
    return 0;
}

void ExpandEnvironmentReferences(const char* text, DString& out)
{
    if (!text)
        return;
    DString name;
    DString value;
    const char* at = text;
    // The walk copies one character per step unless a reference is replaced. Example: with FOO set
    // to bar, "a%foo%b" appends "abarb".
    while (*at) {
        if (ParseEnvironmentReference(at, name) == 0) {
            name.toUpper();
            if (value.getEnvironmentVariable(name.str())) {
                out.append(value.str());
                // This skips the whole reference, its name plus both '%'. Upper-casing keeps the
                // length because the name holds ASCII only.
                at += name.length() + 2;
                continue;
            }
        }
        // A '%' that starts no usable reference is copied alone, and so is one whose variable is
        // not found, so a later '%' can still start a reference.
        out.append(at, 1);
        ++at;
    }
}

CCommandLine::CCommandLine(int argc, char** argv)
{
    // A null argv leaves the text empty, and a null entry counts as an empty argument.
    for (int i = 0; argv && i < argc; ++i) {
        const char* argument = argv[i] ? argv[i] : "";
        // Example: the arguments prog, a b and "c d" give the text prog "a b" "c d" followed by a
        // blank.
        if (std::strchr(argument, ' ') == nullptr || argument[0] == '"') {
            text.append(argument);
        } else {
            text.append("\"");
            text.append(argument);
            text.append("\"");
        }
        text.append(" ");
    }
    parse();
}

CCommandLine::CCommandLine(const char* commandLine)
{
    // The ANSI text passes through wide characters into UTF-8 before append parses it.
    const DWString wide = DWString::fromAnsi(commandLine ? commandLine : "");
    DString utf8;
    utf8.assignWide(wide.str());
    append(utf8.str());
}

CCommandLine::CCommandLine(const wchar_t* commandLine)
{
    DString utf8;
    utf8.assignWide(commandLine ? commandLine : L"");
    append(utf8.str());
}

void CCommandLine::append(const char* moreText)
{
    if (moreText)
        text.append(moreText);
    parse();
}

void CCommandLine::clear()
{
    arguments.clear();
    text.clear();
}

void CCommandLine::parse()
{
    // The whole line is split again, so an append never repeats earlier arguments.
    DString expanded;
    // Expansion runs on every parse, so text keeps the references unexpanded and picks up changed
    // variables on the next parse.
    ExpandEnvironmentReferences(text.str(), expanded);
    arguments.clear();
    arguments.appendQuotedTokens(expanded.str(), " ", '"', false);
    onParsed();
}

int CCommandLine::findOption(const char* name) const
{
    if (!name || arguments.count() == 0)
        return -1;
    // With this step, both "/v" and "v" match the argument "/V".
    if (name[0] != 0 && name[0] == switchChar)
        ++name;
    for (int i = 0; i < arguments.count(); ++i) {
        const char* argument = arguments.item(i);
        if (isOption(argument) && CompareNoCase(argument + 1, name) == 0)
            return i;
    }
    return -1;
}

bool CCommandLine::hasOption(const wchar_t* name) const
{
    if (!name)
        return false;
    DString utf8;
    utf8.assignWide(name);
    return hasOption(utf8.str());
}

void CCommandLine::removeOption(const char* name, bool withValue)
{
    const int index = findOption(name);
    if (index < 0)
        return;
    // After the removal the value sits at the same index, so that index is checked again.
    arguments.removeAt(index);
    if (withValue && index < arguments.count() && !isOption(arguments.item(index)))
        arguments.removeAt(index);
}

int CCommandLine::getOptionValue(const char* name, DString& value) const
{
    value.clear();
    const int index = findOption(name);
    if (index < 0)
        return -1;
    // An option that is last, or is followed by another option, still answers 0, with an empty
    // value.
    if (index + 1 < arguments.count() && !isOption(arguments.item(index + 1)))
        value.assignText(arguments.item(index + 1), -1);
    return 0;
}

int CCommandLine::getOptionValue(const char* name, DWString& value) const
{
    DString utf8;
    const int result = getOptionValue(name, utf8);
    value.assign(utf8.str(), -1);
    return result;
}

int CCommandLine::getOptionValue(const wchar_t* name, DWString& value) const
{
    DString utf8Name;
    if (name)
        utf8Name.assignWide(name);
    // A null name stays null, so the answer is -1.
    return getOptionValue(name ? utf8Name.str() : nullptr, value);
}

int CCommandLine::appendArguments(DString& out) const
{
    for (int i = 0; i < arguments.count(); ++i) {
        const char* argument = arguments.item(i);
        if (isOption(argument)) {
            out.append(argument);
            out.append(" ");
        } else if (argument[0] != 0) {
            out.append("\"");
            out.append(argument);
            out.append("\" ");
        }
    }
    return arguments.count();
}

void CCommandLine::getOptionTextUtf8(DString& out, const char* name) const
{
    getOptionValue(name, out);
    const int64 length = out.length();
    if (length >= 2 && out.str()[0] == '"' && out.str()[length - 1] == '"') {
        // A copy is taken because out's own text is the source of the assignment. Example: "a b"
        // with its quotes becomes a b.
        const DString quoted(out);
        out.assignText(quoted.str() + 1, length - 2);
    }
}

void CCommandLine::findArgumentWithExtensionUtf8(DString& out, const char* extension) const
{
    out.clear();
    if (!extension)
        return;
    for (int i = 0; i < arguments.count(); ++i) {
        const DString argument(arguments.item(i));
        if (argument.hasExtension(extension)) {
            out.assign(argument);
            return;
        }
    }
}
