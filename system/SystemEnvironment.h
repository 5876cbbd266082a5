#pragma once
// The machine-wide environment as the registry holds it, which may differ from the process's.

#include "DString.h"

// value = the UTF-8 form of the machine-wide variable name (REG_SZ, or REG_EXPAND_SZ with its
// references expanded in this process's environment); false (value empty) when the variable is
// missing or not text.
bool GetSystemEnvironmentVariable(const char* name, DString& value);
