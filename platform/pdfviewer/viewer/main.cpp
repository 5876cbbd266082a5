// krvviewer.exe [--SETTING=A[:B]]... [SCRIPT]: the stand-in PDF viewer. Loads the plug-ins,
// runs the script (from the file, or from stdin) and writes what happens to stdout.
#include "ViewerRun.h"

#include "DString.h"

#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <iterator>
#include <windows.h>
#include <shellapi.h>

namespace {

// Skips element 0, the program's own name. If CommandLineToArgvW fails, list is null and no
// arguments are returned.
std::vector<std::string> Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; list != nullptr && i < count; ++i)
        arguments.push_back(DString(list[i]).str());
    LocalFree(list);
    return arguments;
}

// "--table-version=Win:0" -> {"table-version", "Win", "0"}.
std::vector<std::string> SwitchWords(const std::string& argument)
{
    std::vector<std::string> words;
    const size_t equals = argument.find('=');
    // The name runs from after "--" to the first '=', or to the end, so "--verbose" gives
    // {"verbose"} alone.
    words.push_back(argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
    if (equals == std::string::npos)
        return words;
    std::string rest = argument.substr(equals + 1);
    // Paths and keys keep their colons (drive letters).
    if (words[0] == "plugin" || words[0] == "plugins-folder" || words[0] == "hkcu") {
        words.push_back(rest);
        return words;
    }
    // Every colon splits, and empty pieces are kept: "a::b" gives "a", "", "b".
    size_t start = 0;
    while (true) {
        const size_t colon = rest.find(':', start);
        words.push_back(rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return words;
}

}  // namespace

int main()
{
    // Binary mode keeps each "\n" written to stdout from becoming CR LF, so the run's output bytes
    // pass through unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
    ViewerSettings settings;
    std::string scriptPath;
    for (const std::string& argument : Arguments()) {
        // An argument without "--" is the script path, and a later one replaces an earlier one.
        if (argument.compare(0, 2, "--") != 0) {
            scriptPath = argument;
            continue;
        }
        bool isSetting = false;
        std::string error;
        // isSetting chooses between ApplySetting's message for a known switch and "unknown
        // switch". Either way the run stops with exit code 2 before any script is read.
        if (!ApplySetting(SwitchWords(argument), settings, isSetting, error)) {
            std::cerr << "krvviewer: " << argument << ": "
                      << (isSetting ? error : "unknown switch") << "\n";
            return 2;
        }
    }
    std::string script;
    if (scriptPath.empty()) {
        // Without a script path, the whole of stdin is the script.
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        DString text;
        if (text.loadFromFile(scriptPath.c_str(), 16 * 1024 * 1024) != 0) {
            std::cerr << "krvviewer: cannot read the script " << scriptPath << "\n";
            return 2;
        }
        script.assign(text.str(), static_cast<size_t>(text.length()));
    }
    // The script run's result becomes the exit code.
    const int result = RunViewerScript(settings, script, std::cout);
    std::cout.flush();
    return result;
}
