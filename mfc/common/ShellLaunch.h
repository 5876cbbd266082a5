#pragma once
// Handing a file, folder or web address to the shell, a text file to Notepad, and Unicode text
// to and from the clipboard.

#include "CString.h"

#include <windows.h>

// Opens target with the shell's default action, never showing an error box of its own; the
// request and its outcome go to the debug log. 0 when the shell accepted it, -1 otherwise.
int ShellLaunch(const wchar_t* target);
// Starts Notepad on path (in double quotes, the command line cut to 511 units); CreateProcessW's
// answer.
BOOL OpenInNotepad(const wchar_t* path);
// The clipboard's Unicode text through the application's main window; empty when there is none.
void GetClipboardText(CString& text);
// Replaces the clipboard's contents with text; nothing without a main window or clipboard.
void SetClipboardText(const wchar_t* text);
