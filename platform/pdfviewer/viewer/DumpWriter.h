#pragma once
// The viewer's `dump`: its whole state as deterministic text (no addresses).

#include "Viewer.h"

void WriteDump(Viewer& viewer);
