#pragma once
// The text form of a product version: "2025.01.8820 Windows x64 64-bit", "5.0120.31 x64".

#include "DString.h"
#include "Types.h"

// The numbers and name a version text is made of.
struct VersionTextFields {
    int32 major = 0;
    int32 minor = 0;
    int32 build = 0;
    int32 revision = 0;
    int32 bits = 0;
    // 1 Windows, 2 Linux, 3 macOS, 4 UWP.
    int32 platform = 0;
    // 1 x86, 2 x64, 3 arm64, 4 arm64ec.
    int32 processor = 0;
    // When not blank, the whole text.
    const char* name = nullptr;
};

// Major 7 with a minor of 2000..9998 counts the year and month in the minor (2501: 2025, 01).
bool IsYearStyleVersion(const VersionTextFields& version);
// minor / 100 + 2000 for a year-style version, else 0.
int32 VersionYear(const VersionTextFields& version);
// minor % 100 for a year-style version, else -1.
int32 VersionMonth(const VersionTextFields& version);
// Build 8818 or later with a platform, a processor and 32 or 64 bits.
bool HasPlatformInformation(const VersionTextFields& version);

// Appends prefix (when not null), then the name when it is not blank, else "year.month." or
// "major.minor." (a minor of 100 or more as four digits, else two), the build and ".revision"
// when revision > 0; withPlatform adds " <platform> <processor> <bits>-bit", or " x64" when the
// version carries no platform information.
void AppendVersionText(const VersionTextFields& version, DString& out, bool withPlatform, const char* prefix);
