#pragma once
// The dialogs the options program starts: the options dialog when no switch was given, the
// highlighting test for "/testdlg", the update check for the options dialog. The first two
// answer the dialog's end value, or -1 when it could not be shown.

#include <string>

class CWnd;

// The options dialog, modal without a parent window.
int RunOptionsDialog();
// The highlighting test dialog, modal, its address box filled with startUrl (UTF-8).
int RunHighlightingTestDialog(const std::string& startUrl);
// The update check dialog, modal over parent (the options dialog's "Check for Updates...").
void RunUpdateCheckDialog(CWnd* parent);
