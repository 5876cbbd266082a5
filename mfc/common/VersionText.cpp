/*
 * Builds the text form of a product version from VersionTextFields. A non-blank name replaces the
 * numbers. Otherwise AppendVersionText writes either a year.month form, when IsYearStyleVersion
 * holds, or a major.minor form, then the build and an optional revision. With withPlatform it also
 * adds a platform, processor and bits suffix, or a bare " x64" when HasPlatformInformation fails.
 * The file-local helpers map codes to names and pad numbers.
 */
#include "VersionText.h"

namespace {

const char* PlatformName(int32 platform)
{
    // An unknown code yields a single space, so the suffix keeps its shape and shows a run of
    // spaces rather than dropping a field.
    switch (platform) {
    case 1: return "Windows";
    case 2: return "Linux";
    case 3: return "macOS";
    case 4: return "UWP";
    default: return " ";
    }
}

const char* ProcessorName(int32 processor)
{
    switch (processor) {
    case 1: return "x86";
    case 2: return "x64";
    case 3: return "arm64";
    case 4: return "arm64ec";
    default: return " ";
    }
}

// value with leading zeros up to width digits; a wider or negative value as it is.
void AppendPadded(DString& out, int32 value, int width)
{
    // limit is 10^width. With width 2, limit is 100, so 7 gives "07", 123 gives "123" and -3 gives
    // "-3".
    int32 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    if (value >= 0 && value < limit)
        out.appendZeroPadded(value, width);
    else
        out.append(value);
}

} // namespace

bool IsYearStyleVersion(const VersionTextFields& version)
{
    return version.major == 7 && version.minor >= 2000 && version.minor <= 9998;
}

int32 VersionYear(const VersionTextFields& version)
{
    return IsYearStyleVersion(version) ? version.minor / 100 + 2000 : 0;
}

int32 VersionMonth(const VersionTextFields& version)
{
    return IsYearStyleVersion(version) ? version.minor % 100 : -1;
}

bool HasPlatformInformation(const VersionTextFields& version)
{
    return version.build >= 8818 && version.processor >= 1 && version.platform >= 1
        && (version.bits == 32 || version.bits == 64);
}

void AppendVersionText(const VersionTextFields& version, DString& out, bool withPlatform, const char* prefix)
{
    if (prefix)
        out.append(prefix);
    // The name is checked after the prefix, so a prefix is still written in front of a name.
    if (version.name && !DString(version.name).isBlank()) {
        out.append(version.name);
        return;
    }
    if (IsYearStyleVersion(version)) {
        // Example: minor 2501 gives year 25 + 2000 = 2025 and month 1, so the text starts
        // "2025.01.".
        AppendPadded(out, VersionYear(version), 4);
        out.append(".");
        AppendPadded(out, VersionMonth(version), 2);
        out.append(".");
    } else {
        out.append(version.major);
        out.append(".");
        // Example: minor 120 gives "0120", minor 5 gives "05" and minor 12345 gives "12345",
        // because it is wider than four digits.
        AppendPadded(out, version.minor, version.minor >= 100 ? 4 : 2);
        out.append(".");
    }
    out.append(version.build);
    // A revision of 0 or less is left out: build 31 with revision 0 gives "...31".
    if (version.revision > 0) {
        out.append(".");
        out.append(version.revision);
    }
    if (!withPlatform)
        return;
    // Example: build 8817 fails the check whatever the other fields hold, so the text ends " x64".
    if (!HasPlatformInformation(version)) {
        out.append(" x64");
        return;
    }
    // Example: platform 1, processor 2 and bits 64 give " Windows x64 64-bit".
    out.append(" ");
    out.append(PlatformName(version.platform));
    out.append(" ");
    out.append(ProcessorName(version.processor));
    out.append(" ");
    out.append(version.bits);
    out.append("-bit");
}
