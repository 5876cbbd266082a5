/*
 * Turns the command-line words into switch actions and builds the program log's file name.
 * FindSwitch compares a whole word, ignoring case, with the table. ParseSwitches walks every
 * argument through FindSwitch, skips words that are not switches, and attaches arguments to
 * "/report" and "/testdlg". BuildProgramLogName masks the URLs in the raw text before taking any
 * part of it.
 */
#include "CommandLine.h"

#include "UrlForLog.h"

#include <cstring>
#include <strings.h>

const char kDefaultReportFile[] = "krvpdfcfg_Report.txt";

namespace {

struct SwitchName {
    const char* text;
    ProgramSwitch kind;
};

// Each entry is lowercase, which EqualNoCase needs, because it folds only the argument. Matching
// is by whole word, so "/setup" never matches "/autosetup".
const SwitchName kSwitches[] = {
    {"/report", ProgramSwitch::Report},
    {"/disable", ProgramSwitch::Disable},
    {"/enable", ProgramSwitch::Enable},
    {"/autosetup", ProgramSwitch::AutoSetup},
    {"/setup", ProgramSwitch::Setup},
    {"/remove", ProgramSwitch::Remove},
    {"/testdlg", ProgramSwitch::TestDialog},
};

bool IsBlank(const std::string& text)
{
    // An empty string counts as blank, because find_first_not_of then returns npos.
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    // Only ASCII capitals are folded; any other byte must match exactly.
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i])
            return false;
    }
    return true;
}

} // namespace

bool FindSwitch(const std::string& argument, ProgramSwitch& kind)
{
    for (const SwitchName& name : kSwitches) {
        if (EqualNoCase(argument, name.text)) {
            kind = name.kind;
            return true;
        }
    }
    return false;
}

std::vector<SwitchAction> ParseSwitches(const std::vector<std::string>& arguments)
{
    std::vector<SwitchAction> actions;
    for (size_t i = 0; i < arguments.size(); ++i) {
        ProgramSwitch kind;
        // Arguments that name no switch, the program path among them, are skipped without notice.
        if (!FindSwitch(arguments[i], kind))
            continue;
        // Past the last argument, next is empty, which "/report" treats as blank.
        const std::string next = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        SwitchAction action {kind, std::string()};
        if (kind == ProgramSwitch::Report) {
            ProgramSwitch nextKind;
            // A blank next argument is not consumed. It is examined on the next pass, matches no
            // switch and is skipped.
            if (!IsBlank(next) && !FindSwitch(next, nextKind)) {
                action.argument = next;
                ++i;
            } else {
                action.argument = kDefaultReportFile;
            }
        } else if (kind == ProgramSwitch::TestDialog) {
            // The argument is not skipped: "/testdlg /report" gives a test dialog whose URL is
            // "/report", followed by a Report action with the default file.
            action.argument = next;
        }
        actions.push_back(action);
    }
    return actions;
}

void BuildProgramLogName(const char* commandLine, DString& out)
{
    // Masked whole first: a cut or a '/' inside a URL must not leave its password behind.
    DString masked;
    AppendUrlForLog(masked, commandLine);
    out = "Korvane_krvpdfcfg";
    // Only the text after the first '/' of the masked line is used, and without a '/' no detail is
    // added at all.
    const char* slash = std::strchr(masked.str(), '/');
    if (slash) {
        size_t length = std::strlen(slash + 1);
        if (length > static_cast<size_t>(kMaxLogNameDetail)) {
            length = kMaxLogNameDetail;
            // Never end inside a UTF-8 sequence.
            while (length > 0 && (static_cast<unsigned char>(slash[1 + length]) & 0xC0) == 0x80)
                --length;
        }
        out.append('_');
        out.append(slash + 1, static_cast<int64>(length));
    }
    out.append("_64");
    // Run before ".log" is added, so the extension is left as written.
    out.makeValidFileName();
    out.append(".log");
}
