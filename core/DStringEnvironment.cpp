// DString::getEnvironmentVariable: the value of an environment variable as the string's text.
#include "DString.h"

#include "Environment.h"
#include "TextCompare.h"

const char* DString::getEnvironmentVariable(const char* name)
{
    clear();
    if (IsBlank(name))
        return nullptr;
    ReadEnvironmentVariable(name, *this);
    return isBlank() ? nullptr : str();
}
