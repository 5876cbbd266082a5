#pragma once
// Running the stand-in viewer on a script.
//
// Settings (script lines, or command-line switches "--NAME=A[:B]"):
//   plugin PATH                  load this plug-in (repeatable) instead of every plug_ins\*.api
//   plugins-folder DIR           the folder searched for *.api
//   hkcu KEYPATH                 HKEY_CURRENT_USER is HKCU\KEYPATH while the plug-ins run
//   set-version M.m              the viewer version AVAppGetVersion answers (default 11.0)
//   handshake-version V          the handshake version offered to PlugInMain (default 0x20000)
//   missing-table NAME           ASExtensionMgrGetHFT answers null for the table
//   table-version NAME V         the version query answers V for the table (0xFFFFFFFF, 0, ...)
//   fail FUNC [raise|null|off]   the host function raises, or answers null / does nothing
// Commands (the plug-ins are loaded before the first one, or by "load"):
//   load, open URL MODEL|pages:N, goto N, scroll N, menu NAME, button NAME, key KEY, close,
//   dump, unload, render PAGE OUT.png
// Words with blanks go in double quotes; # starts a comment line.

#include "Viewer.h"

#include <ostream>
#include <string>
#include <vector>

// Applies one setting line (its words); false with error when the words are not a setting or
// are wrong. isSetting tells whether the first word names a setting at all.
bool ApplySetting(const std::vector<std::string>& words, ViewerSettings& settings,
                  bool& isSetting, std::string& error);

// Runs script on a fresh viewer, writing to out; at the end documents are closed and plug-ins
// unloaded. Returns 0, or 1 when a line of the script was bad or a command failed.
int RunViewerScript(const ViewerSettings& settings, const std::string& script, std::ostream& out);
