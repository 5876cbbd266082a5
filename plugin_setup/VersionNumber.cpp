/*
 * Parses dotted version text into major, minor and build, and orders two versions by those fields
 * in turn.
 */
#include "VersionNumber.h"

#include "DString.h"

#include <cstdlib>

DVersionNumber DVersionNumber::parse(const char* text)
{
    DVersionNumber version;
    // The field pointers let the loop fill major, minor and build in order.
    int32* fields[] = {&version.major, &version.minor, &version.build};
    int taken = 0;
    const char* piece = text ? text : "";
    while (*piece && taken < 3) {
        const char* end = piece;
        while (*end && *end != '.')
            ++end;
        DString part;
        part.append(piece, end - piece);
        part.trim();
        // A blank piece takes no field, so "2..5" gives 2, 5, 0; atoi turns "x" into 0.
        if (!part.isEmpty())
            *fields[taken++] = std::atoi(part.str());
        // Steps past the dot unless the text has ended.
        piece = *end ? end + 1 : end;
    }
    return version;
}

DVersionNumber DVersionNumber::parse(const wchar_t* text)
{
    return parse(DString(text).str());
}

int DVersionNumber::compare(const DVersionNumber& other) const
{
    if (major != other.major)
        return major < other.major ? -1 : 1;
    if (minor != other.minor)
        return minor < other.minor ? -1 : 1;
    if (build != other.build)
        return build < other.build ? -1 : 1;
    return 0;
}
