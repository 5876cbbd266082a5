#pragma once
// The options program's debug log, always on.

// Starts the log named after commandLine (UTF-8, the text after the program name) in the user's
// temporary folder, then writes the banner, the command line (the user information of its URLs
// masked, as in the name), the program's folder and its listing.
void StartProgramLog(const char* commandLine);
