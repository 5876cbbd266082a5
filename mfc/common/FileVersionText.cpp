/*
 * Builds a file's version text by copying the four numbers and the bitness (64 or 32) of its
 * version resource into VersionTextFields for the general AppendVersionText.
 */
#include "FileVersionText.h"

VersionTextFields VersionTextFieldsOf(const DFileVersionInfo& file)
{
    VersionTextFields version;
    version.major = file.major;
    version.minor = file.minor;
    version.build = file.build;
    version.revision = file.revision;
    version.bits = file.is64Bit ? 64 : 32;
    version.platform = 1;
    return version;
}

void AppendVersionText(const DFileVersionInfo& file, DString& out, bool withPlatform, const char* prefix)
{
    AppendVersionText(VersionTextFieldsOf(file), out, withPlatform, prefix);
}
