// Adds entries to a hand-off table file from a process of its own, for the tests of concurrent
// writers: HandoffTableWriter <table file> <writer id> <count>.
#include "UrlHighlightTable.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    SetUrlHighlightTableFileForTesting(argv[1]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i)
        AddUrlHighlightEntry(("http://server/" + std::string(argv[2]) + "/" + std::to_string(i) + "#xml=x").c_str(), 0);
    return 0;
}
