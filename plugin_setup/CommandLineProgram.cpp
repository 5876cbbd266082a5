/*
 * Extracts the program path from a shell command line and tests a plug-in version prefix, using
 * only string work.
 */
#include "CommandLineProgram.h"

#include "TextCompare.h"

#include <cstring>

namespace {

// The end of the first ".exe" (any case) that is followed by a blank or the end; -1 when none.
int64 EndOfProgramName(const char* text, int64 length)
{
    // An ".exe" followed by anything but a blank is passed over, so "C:\Program Files\a.exe /s"
    // gives "C:\Program Files\a.exe" despite the blank in the folder name.
    for (int64 i = 0; i + 4 <= length; ++i) {
        if (EqualNoCase(text + i, ".exe", 4) && (i + 4 == length || text[i + 4] == ' '))
            return i + 4;
    }
    return -1;
}

} // namespace

void GetProgramFromCommandLine(const DString& command, DString& out)
{
    out.clear();
    const char* text = command.str();
    const int64 length = command.length();
    if (length == 0)
        return;
    if (text[0] == '"') {
        const char* end = std::strchr(text + 1, '"');
        // Without a closing quote, everything after the opening one is taken.
        out.append(text + 1, end ? end - (text + 1) : length - 1);
        return;
    }
    int64 end = EndOfProgramName(text, length);
    if (end < 0)
        end = command.find(' ');
    out.append(text, end < 0 ? length : end);
}

bool IsPluginVersion102(const char* version)
{
    return version != nullptr && std::strncmp(version, "1.02", 4) == 0;
}

bool IsPluginVersion102(const DString& version)
{
    return IsPluginVersion102(version.str());
}
