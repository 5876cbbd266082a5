#pragma once
// The version text of a file's version resource.

#include "DFileVersionInfo.h"
#include "VersionText.h"

// The numbers and bitness of the file's version; a Windows file, its processor not recorded.
VersionTextFields VersionTextFieldsOf(const DFileVersionInfo& file);
// AppendVersionText of VersionTextFieldsOf(file).
void AppendVersionText(const DFileVersionInfo& file, DString& out, bool withPlatform, const char* prefix);
