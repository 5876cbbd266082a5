// Host stand-in for the environment: the C run-time library's getenv.
#include "Environment.h"

#include <cstdlib>

bool ReadEnvironmentVariable(const char* name, DString& value)
{
    value.clear();
    const char* found = name ? std::getenv(name) : nullptr;
    if (!found)
        return false;
    value.append(found);
    return true;
}
