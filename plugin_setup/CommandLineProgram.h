#pragma once
// Texts of the plug-in's installation that need no Windows calls: the program of a shell
// command line and the test of the installed plug-in's version.

#include "DString.h"

// out = the program of a shell command: the text between the leading double quote and the next
// one (or the end); for an unquoted command the text up to the end of the first ".exe" (any
// case) that a blank or the end follows, else the text before the first blank, else the whole
// command. An empty command gives the empty text.
void GetProgramFromCommandLine(const DString& command, DString& out);

// The text begins with the four bytes "1.02"; false for null.
bool IsPluginVersion102(const char* version);
bool IsPluginVersion102(const DString& version);
