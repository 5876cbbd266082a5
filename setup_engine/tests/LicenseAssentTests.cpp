/*
 * Tests the licence-assent record: its pipe-separated text form written by format and read back by
 * parse, the search for the agreement tag in a text, and saveToRegistry, which keeps the record
 * with the highest version unless forced. The registry test works on the real per-user and
 * machine-wide values and clears them with ClearLicenseAssent before and after.
 */
#include "LicenseAssent.h"

#include "DRegistryKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A valid record with a fixed id and digest text, so that records in these tests differ only by
// version.
LicenseAssentRecord Record(int major, int minor, int build)
{
    LicenseAssentRecord record;
    record.version.major = major;
    record.version.minor = minor;
    record.version.build = build;
    record.version.valid = true;
    record.id = "[x]";
    record.hashText = "900150983cd24fb0d6963f7d28e17f72";
    record.hasDigest = true;
    return record;
}

TEST(LicenseAssent, TextFormRoundTrip)
{
    LicenseAssentRecord record = Record(7, 2501, 8830);
    record.date.parse("2025-01-02 03:04:05");
    DString text;
    // Without a label the text ends in two pipes right after the digest; a label goes after a
    // blank before those two pipes.
    record.format(text, nullptr);
    EXPECT_STREQ("|d:2025-01-02 03:04:05Z|v:7.2501.8830|i:[x]|h:900150983cd24fb0d6963f7d28e17f72||", text.str());
    DString labelled;
    record.format(labelled, "setup");
    EXPECT_STREQ("|d:2025-01-02 03:04:05Z|v:7.2501.8830|i:[x]|h:900150983cd24fb0d6963f7d28e17f72| setup||",
                 labelled.str());

    LicenseAssentRecord parsed;
    // Parsing the labelled form shows that the label does not disturb the other fields.
    parsed.parse(labelled.str());
    EXPECT_EQ(0, parsed.compareVersion(record));
    EXPECT_TRUE(parsed.version.valid);
    EXPECT_STREQ("[x]", parsed.id.str());
    EXPECT_STREQ(record.hashText.str(), parsed.hashText.str());
    EXPECT_TRUE(parsed.hasDigest);
    EXPECT_TRUE(parsed.date == record.date);
}

TEST(LicenseAssent, AgreementTagIsTheLastBracketedOne)
{
    struct Case {
        const char* text;
        const char* tag;
    };
    // Only a complete bracketed tag counts and the last one wins; when none is complete, the id is
    // emptied rather than left as "old".
    const Case cases[] = {{"a [one] b [two] c", "[two]"}, {"no tag", ""}, {"open [ only", ""}, {"[a] [b", ""}};
    for (const Case& c : cases) {
        DString id("old");
        FindAgreementTag(c.text, id);
        EXPECT_STREQ(c.tag, id.str()) << c.text;
    }
}

TEST(LicenseAssent, RegistryKeepsTheHighestVersion)
{
    ClearLicenseAssent();
    Record(7, 2502, 1).saveToRegistry(nullptr, false);
    Record(7, 2501, 9).saveToRegistry("older", false); // lower: not written
    DString value;
    // The user value still holds the higher version, so the lower one did not replace it.
    ASSERT_EQ(0, ReadRegistryString(HKEY_CURRENT_USER, "Software\\Korvane Corp.\\Korvane", "LicenseAssent", value));
    EXPECT_NE(std::string::npos, std::string(value.str()).find("|v:7.2502.1|"));
    Record(7, 2502, 1).saveToRegistry("same", false); // equal: written again
    // The machine-wide value receives the record as well as the user value.
    ASSERT_EQ(0, ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Korvane Corp.\\Korvane", "LicenseAssent", value));
    EXPECT_NE(std::string::npos, std::string(value.str()).find(" same||"));
    // true writes even a lower version over a higher one.
    Record(7, 2501, 9).saveToRegistry("forced", true);
    ASSERT_EQ(0, ReadRegistryString(HKEY_CURRENT_USER, "Software\\Korvane Corp.\\Korvane", "LicenseAssent", value));
    EXPECT_NE(std::string::npos, std::string(value.str()).find(" forced||"));
    ClearLicenseAssent();
    value.clear();
    // The return code is ignored here; after clearing, the value must read as blank.
    ReadRegistryString(HKEY_CURRENT_USER, "Software\\Korvane Corp.\\Korvane", "LicenseAssent", value);
    EXPECT_TRUE(value.isBlank());
}

} // namespace
