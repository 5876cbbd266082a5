#pragma once
// Importing the viewer's host function tables at set-up.

#include "ViewerPluginInterface.h"

// Takes the Core table, finds the support table and imports it and the twelve tables the plug-in
// needs, in order: "Core", "Cos", "PDModel", "PDFEditWrite", "PDFEditRead", "PDSysFont",
// "PagePDEContent", "AcroView", "PDSWrite", "PDSRead", "Win", "ASExtra". Stops and fails at the
// first table that cannot be imported.
bool ImportHostTables(HostTable coreTable);

