/*
 * Tests AppendVersionText and the year-style accessors on VersionTextFields built by hand. Fields
 * left unset keep their defaults, so the platform, processor and bits fields are filled only
 * through WithPlatform.
 */
#include "VersionText.h"

#include <gtest/gtest.h>

namespace {

// Builds the version numbers and leaves the platform fields and the name at their defaults.
VersionTextFields Version(int32 major, int32 minor, int32 build, int32 revision)
{
    VersionTextFields version;
    version.major = major;
    version.minor = minor;
    version.build = build;
    version.revision = revision;
    return version;
}

VersionTextFields WithPlatform(VersionTextFields version, int32 platform, int32 processor, int32 bits)
{
    version.platform = platform;
    version.processor = processor;
    version.bits = bits;
    return version;
}

struct TextCase {
    VersionTextFields version;
    bool withPlatform;
    const char* prefix;
    const char* expected;
};

TEST(VersionText, NumbersPlatformAndName)
{
    VersionTextFields named = Version(7, 2501, 9000, 0);
    named.name = "Preview 3";
    VersionTextFields blankName = Version(5, 12, 31, 0);
    blankName.name = "  ";
    // With major 7 and a minor such as 2501, the text reads year 2025 and month 01; minors 1999
    // and 9999 print as plain numbers. Other minors are padded to two digits below 100 and to four
    // from 100 on, so 120 gives "0120" and 12345 stays whole. A nonzero revision is appended.
    const TextCase cases[] = {
        { Version(7, 2501, 8820, 0), false, nullptr, "2025.01.8820" },
        { Version(7, 2501, 8820, 2), false, "v", "v2025.01.8820.2" },
        { Version(7, 1999, 8820, 0), false, nullptr, "7.1999.8820" },
        { Version(7, 9999, 12, 0), false, nullptr, "7.9999.12" },
        { Version(5, 120, 31, 0), false, nullptr, "5.0120.31" },
        { Version(5, 12, 31, 0), false, nullptr, "5.12.31" },
        { Version(5, 3, 31, 0), false, nullptr, "5.03.31" },
        { Version(5, 12345, 31, 0), false, nullptr, "5.12345.31" },
        { Version(5, 3, 31, 0), true, nullptr, "5.03.31 x64" },
        { WithPlatform(Version(7, 2501, 8817, 0), 1, 2, 64), true, nullptr, "2025.01.8817 x64" },
        { WithPlatform(Version(7, 2501, 8818, 0), 1, 2, 64), true, nullptr, "2025.01.8818 Windows x64 64-bit" },
        { WithPlatform(Version(7, 2501, 9000, 0), 3, 3, 64), true, nullptr, "2025.01.9000 macOS arm64 64-bit" },
        { WithPlatform(Version(7, 2501, 9000, 0), 9, 9, 32), true, nullptr, "2025.01.9000     32-bit" },
        { WithPlatform(Version(7, 2501, 9000, 0), 1, 1, 16), true, nullptr, "2025.01.9000 x64" },
        { named, true, "Version ", "Version Preview 3" },
        { blankName, false, nullptr, "5.12.31" },
    };
    for (const TextCase& c : cases) {
        DString out;
        AppendVersionText(c.version, out, c.withPlatform, c.prefix);
        EXPECT_STREQ(out.str(), c.expected);
    }
}

TEST(VersionText, YearStyleAccessors)
{
    EXPECT_TRUE(IsYearStyleVersion(Version(7, 2501, 0, 0)));
    // 2501 splits into year 20+25 and month 01.
    EXPECT_EQ(VersionYear(Version(7, 2501, 0, 0)), 2025);
    EXPECT_EQ(VersionMonth(Version(7, 2501, 0, 0)), 1);
    EXPECT_FALSE(IsYearStyleVersion(Version(6, 2501, 0, 0)));
    // Minor 9999 gives year 0, and minor 1999 gives month -1 because 99 is no month.
    EXPECT_EQ(VersionYear(Version(7, 9999, 0, 0)), 0);
    EXPECT_EQ(VersionMonth(Version(7, 1999, 0, 0)), -1);
    EXPECT_TRUE(HasPlatformInformation(WithPlatform(Version(7, 2501, 8818, 0), 1, 2, 32)));
    // A platform code of 0 counts as no platform information.
    EXPECT_FALSE(HasPlatformInformation(WithPlatform(Version(7, 2501, 8818, 0), 0, 2, 32)));
}

} // namespace
