#pragma once
// Reading the process environment. EnvironmentWin.cpp reads it in UTF-16 through the system,
// so values with non-ASCII letters arrive intact whatever the ANSI code page; EnvironmentHost.cpp
// is the host build's stand-in (getenv, values taken as they are).

#include "DString.h"

// value = the UTF-8 form of the variable's value; false (value empty) when the name is null or
// the variable is not set. A variable set to the empty text gives true and an empty value.
bool ReadEnvironmentVariable(const char* name, DString& value);
