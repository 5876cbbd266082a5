/*
 * Tests EngineOptions, a 1000-byte settings structure, and EngineOptionsFixed, a 7000-byte form
 * that keeps its texts inline. Each sets its defaults on construction, has an == that compares
 * only some of its settings, and has validate, which pulls bounded settings into range. toOptions
 * copies the fixed form's settings into an EngineOptions.
 */
#include "EngineOptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(EngineOptions, DefaultsOfANewStructure)
{
    const EngineOptions options;
    EXPECT_EQ(options.structSize, 1000);
    EXPECT_EQ(options.value4, 4);
    EXPECT_EQ(options.value264, 3);
    EXPECT_EQ(options.value304, 65536);
    EXPECT_EQ(options.value412, 16);
    EXPECT_EQ(options.value700, 262144);
    EXPECT_EQ(options.value720, 6);
    EXPECT_STREQ(options.alphabetFile, kEngineAlphabetFile);
    EXPECT_STREQ(options.searchMacrosFile, kEngineSearchMacrosFile);
    EXPECT_EQ(options.text320, nullptr);
    // The eight special characters, the last of them a space, are stored without a terminator, so
    // they are compared as eight bytes.
    EXPECT_EQ(std::string(options.specialCharacters, 8), "@%#~&:= ");
    EXPECT_EQ(options.switches[2], 1);
    EXPECT_EQ(options.switches[3], 0);
}

TEST(EngineOptions, EqualityComparesTheSettingsThatTakePart)
{
    const EngineOptions base;
    struct Row {
        const char* what;
        void (*change)(EngineOptions&);
        bool equal;
    };
    const Row rows[] = {
        {"unchanged", [](EngineOptions&) {}, true},
        {"eighth character", [](EngineOptions& o) { o.specialCharacters[7] = 'x'; }, true},
        {"seventh character", [](EngineOptions& o) { o.specialCharacters[6] = 'x'; }, false},
        {"same text elsewhere", [](EngineOptions& o) { static char copy[] = "krvthesaurus.xml"; o.thesaurusFile = copy; }, true},
        {"null against empty text", [](EngineOptions& o) { o.text320 = ""; }, false},
        {"setting 416", [](EngineOptions& o) { o.value416 = 3; }, true},
        {"setting 712", [](EngineOptions& o) { o.value712 = 3; }, true},
        {"setting 736", [](EngineOptions& o) { o.value736 = 3; }, false},
        {"switch", [](EngineOptions& o) { o.switches[200] = 1; }, false},
        {"size field", [](EngineOptions& o) { o.structSize = 900; }, false},
    };
    // Each row changes one setting on a fresh default structure. Only the first seven special
    // characters count, and texts compare by content, with null unequal to "". Settings 416 and
    // 712 take no part, while 736, the switches and the size field do.
    for (const Row& row : rows) {
        EngineOptions changed;
        row.change(changed);
        EXPECT_EQ(changed == base, row.equal) << row.what;
    }
}

TEST(EngineOptions, ValidateClampsTheBoundedSettings)
{
    EngineOptions options;
    options.value304 = 1;
    options.value308 = 100000;
    options.value312 = -3;
    options.value328 = 129;
    options.value412 = 0;
    options.value700 = 30000000;
    options.value720 = 1;
    // Values below a bound rise to it and values above drop to it: 1 becomes 16, 100000 becomes
    // 8192, -3 becomes 4, 129 becomes 128, 0 becomes 1, and 30000000 becomes 20971520 (20 ×
    // 1048576).
    options.validate();
    EXPECT_EQ(options.value304, 16);
    EXPECT_EQ(options.value308, 8192);
    EXPECT_EQ(options.value312, 4);
    EXPECT_EQ(options.value328, 128);
    EXPECT_EQ(options.value412, 1);
    EXPECT_EQ(options.value700, 20971520);
    EXPECT_EQ(options.value720, 3);
    options.value720 = 0;
    // Setting 720 is raised from 1 to 3, but 0 is left as 0.
    options.validate();
    EXPECT_EQ(options.value720, 0);
}

} // namespace

#include "EngineOptionsFixed.h"

namespace {

TEST(EngineOptionsFixed, HoldsTheDefaultsAndHandsTheSettingsOn)
{
    EngineOptionsFixed fixed;
    EXPECT_EQ(fixed.structSize, 7000);
    EXPECT_STREQ(fixed.alphabetFile, kEngineAlphabetFile);
    EXPECT_STREQ(fixed.searchMacrosFile, kEngineSearchMacrosFile);
    EXPECT_EQ(fixed.value1808, 65536);
    EXPECT_EQ(fixed.value6744, 6);

    // The defaults of both forms agree setting by setting.
    EngineOptions options;
    const EngineOptions defaults;
    // The fixed defaults, turned into options, equal a default EngineOptions under its ==.
    fixed.toOptions(options);
    EXPECT_TRUE(options == defaults);

    fixed.value5936 = 41;
    fixed.value6736 = 42;
    fixed.value780 = 43;
    std::strcpy(fixed.text8, "eight");
    fixed.specialCharacters[0] = '!';
    fixed.switches[255] = 1;
    // Fixed settings land under other numbers: 5936 in 416, 6736 in 712 and 780 in 280; the inline
    // text, the special characters and the switches are copied as well.
    fixed.toOptions(options);
    EXPECT_EQ(options.value416, 41);
    EXPECT_EQ(options.value712, 42);
    EXPECT_EQ(options.value280, 43);
    EXPECT_STREQ(options.text8, "eight");
    EXPECT_EQ(options.specialCharacters[0], '!');
    EXPECT_EQ(options.switches[255], 1);
    EXPECT_EQ(options.alphabetFile, defaults.alphabetFile); // text pointers are left alone
}

TEST(EngineOptionsFixed, EqualityAndValidation)
{
    const EngineOptionsFixed base;
    struct Row {
        const char* what;
        void (*change)(EngineOptionsFixed&);
        bool equal;
    };
    const Row rows[] = {
        {"eighth character", [](EngineOptionsFixed& o) { o.specialCharacters[7] = 'x'; }, true},
        {"bytes after a text's end", [](EngineOptionsFixed& o) { o.thesaurusFile[500] = 'x'; }, true},
        {"last text", [](EngineOptionsFixed& o) { o.text6764[0] = 'x'; }, false},
        {"setting 5936", [](EngineOptionsFixed& o) { o.value5936 = 1; }, true},
        {"setting 6732", [](EngineOptionsFixed& o) { o.value6732 = 1; }, false},
    };
    // Only bytes up to a text's terminator count; setting 5936, the source of 416, takes no part,
    // while 6732 does.
    for (const Row& row : rows) {
        EngineOptionsFixed changed;
        row.change(changed);
        EXPECT_EQ(changed == base, row.equal) << row.what;
    }

    EngineOptionsFixed fixed;
    fixed.value1808 = 0;
    fixed.value5932 = 33;
    fixed.value6744 = 2000;
    // 0 rises to 16, 33 drops to 32, and 2000 drops to 1024.
    fixed.validate();
    EXPECT_EQ(fixed.value1808, 16);
    EXPECT_EQ(fixed.value5932, 32);
    EXPECT_EQ(fixed.value6744, 1024);
}

} // namespace
