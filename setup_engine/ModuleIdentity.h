#pragma once
// The few system facts the component inventory needs: a new UUID, the current UTC time and the
// file of a loaded module. Windows calls on Windows; stand-ins on the host.

#include "DString.h"

// text = a new random UUID in lower-case hexadecimal, 8-4-4-4-12 groups. False, with text
// unchanged, when none can be made.
bool AssignNewUuid(DString& text);

// Appends the current UTC time as yyyy-mm-ddThh:mm:ssZ.
void AppendUtcTimestamp(DString& text);

// path = the full file name (UTF-8) of the module that contains address. False, with path
// empty, when it cannot be found.
bool AssignModulePath(DString& path, const void* address);
