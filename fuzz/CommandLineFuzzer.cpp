// The general command-line parser: environment references, quoted splitting and the option
// queries on any text.
//
// Input: a switch character, then the command line.
// Properties: the arguments that appendArguments writes parse back to the same arguments (when
// no argument holds a quote or a '%', which the quoted form would not keep); a removed option is
// no longer found.
#include "FuzzCheck.h"
#include "CommandLineParser.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char switchChar = static_cast<char>(data[0]);
    const std::string text = InputText(data + 1, size - 1);

    CCommandLine line;
    line.switchChar = switchChar;
    line.append(text.c_str());

    DString name;
    ParseEnvironmentReference(text.c_str(), name);
    DString value;
    for (int i = 0; i < line.arguments.count(); ++i) {
        const char* argument = line.arguments.item(i);
        line.getOptionValue(argument, value);
        line.getOptionTextUtf8(value, argument);
        line.findArgumentWithExtensionUtf8(value, argument);
    }

    bool roundTrips = switchChar != '"' && switchChar != ' ' && switchChar != '%' && switchChar != 0;
    for (int i = 0; i < line.arguments.count(); ++i) {
        const char* argument = line.arguments.item(i);
        if (std::strpbrk(argument, "\"%") || (argument[0] == switchChar && std::strchr(argument, ' ')))
            roundTrips = false;
    }
    if (roundTrips) {
        DString joined;
        const int count = line.appendArguments(joined);
        CCommandLine back;
        back.switchChar = switchChar;
        back.append(joined.str());
        const std::string what = "joined: " + std::string(joined.str());
        FUZZ_CHECK(back.arguments.count() == count, what);
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(std::strcmp(back.arguments.item(i), line.arguments.item(i)) == 0, what);
    }

    if (line.arguments.count() > 0) {
        const std::string first = line.arguments.item(0);
        if (!first.empty() && first[0] == switchChar) {
            while (line.hasOption(first.c_str()))
                line.removeOption(first.c_str(), true);
            FUZZ_CHECK(line.findOption(first.c_str()) < 0, "removed " + first);
        }
    }
    return 0;
}
