// Prints a few numbers in the library's log form and a hex dump round trip.
#include "DString.h"

#include <cstdio>

int main()
{
    const long long values[] = {0, 42, 1234567, -1000, 0x7fffffffLL, -9223372036854775807LL - 1};
    for (long long value : values) {
        DString line("value ");
        line.appendGrouped(value, nullptr);
        line << " (0x";
        line.appendHexGrouped(value, " ");
        line << ")";
        std::printf("%s\n", line.str());
    }
    DString dump;
    dump.appendHexDump("Korvane", 7);
    DString decoded;
    decoded.assignHexDecoded(dump.str());
    std::printf("hex dump %s decodes to %s\n", dump.str(), decoded.str());
    DString time;
    time.appendTime(7, 5, 3);
    std::printf("time %s\n", time.str());
    return 0;
}
