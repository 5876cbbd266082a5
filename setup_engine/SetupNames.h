#pragma once
// The check that a name taken from a setup configuration file stays inside its folder (text only).

// True for a relative name that stays below its folder: not blank, no drive or device prefix, no
// UNC or rooted form, no ".." component and no component that names a device (nul, con, prn,
// aux, com1-9, lpt1-9, conin$, conout$; with or without an extension). Names from configuration
// files run or copied by the engine (which may run elevated) must pass it.
bool IsContainedName(const wchar_t* name);
