#pragma once
// The options program's command line as text: the switches in command-line order with their
// arguments, and the name of the program's log. Free of Windows calls.

#include "DString.h"

#include <string>
#include <vector>

enum class ProgramSwitch { Report, Disable, Enable, AutoSetup, Setup, Remove, TestDialog };

struct SwitchAction {
    ProgramSwitch kind;
    // "/report": the report file; "/testdlg": the start URL (UTF-8).
    std::string argument;
};

extern const char kDefaultReportFile[];

// The switch an argument names (whole, ignoring case); false for any other argument.
bool FindSwitch(const std::string& argument, ProgramSwitch& kind);

// Every argument (the program path included) compared with the switches, in order. "/report"
// takes the next argument as its file name when it holds a non-blank character and is not itself
// a switch (the argument is then skipped), else "krvpdfcfg_Report.txt"; "/testdlg" takes the next
// argument as its start URL without skipping it.
std::vector<SwitchAction> ParseSwitches(const std::vector<std::string>& arguments);

// The log's file name for the command-line text after the program name: "Korvane_krvpdfcfg",
// "_" and the text after its first '/' (at most kMaxLogNameDetail bytes of it, cut at a whole
// character), "_64", made a valid file name, ".log". The user information of the text's URLs is
// masked (AppendUrlForLog) before anything is taken from it.
static const int kMaxLogNameDetail = 80;
void BuildProgramLogName(const char* commandLine, DString& out);
