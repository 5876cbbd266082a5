/*
 * Checks CFileNameFilter, which decides whether a path passes its include, exclude and exception
 * pattern lists. Each test builds a filter, fills the lists through addInclude, addExclude,
 * addException, addExcludes or setIncludes, and then calls matches. The lists are public, so tests
 * read them back with count and item. A pattern without a backslash is met against the last name
 * of the path only. A pattern with a backslash is met against the whole path, with forward slashes
 * counted as backslashes, and case is ignored unless caseInsensitive is cleared.
 */
#include "FileNameFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNameFilter, ExceptionsAloneOrNoListsPassEveryPath)
{
    CFileNameFilter filter;
    EXPECT_TRUE(filter.matches("C:\\any\\file.txt"));
    filter.addException("*.log");
    EXPECT_TRUE(filter.matches("C:\\any\\file.txt"));
    // With no include or exclude list, even a null path passes, and an exception list by itself
    // restricts nothing.
    EXPECT_TRUE(filter.matches(nullptr));
}

TEST(FileNameFilter, IncludesExcludesAndExceptions)
{
    CFileNameFilter filter;
    filter.addInclude("*.log");
    filter.addExclude("debug*");
    struct Case {
        const char* path;
        bool passes;
    };
    // A path passes only if its name meets an include and no exclude. debug1.log meets *.log but
    // also debug*, and app.txt meets no include.
    const Case before[] = {
        {"C:\\logs\\app.log", true},
        {"C:\\logs\\debug1.log", false},
        {"C:\\logs\\app.txt", false},
        {"C:\\LOGS\\APP.LOG", true},
    };
    for (const Case& c : before)
        EXPECT_EQ(filter.matches(c.path), c.passes) << c.path;

    // An exception overrides the exclude list only for the name it meets, so debug1.log passes
    // again while debug2.log stays excluded.
    filter.addException("debug1.log");
    EXPECT_TRUE(filter.matches("C:\\logs\\debug1.log"));
    EXPECT_FALSE(filter.matches("C:\\logs\\debug2.log"));
}

TEST(FileNameFilter, PatternWithSeparatorMeetsTheWholePath)
{
    CFileNameFilter filter;
    filter.addInclude("*\\temp\\*");
    EXPECT_TRUE(filter.matches("C:/Users/me/Temp/x.tmp"));
    EXPECT_FALSE(filter.matches("C:/Users/me/x.tmp"));

    CFileNameFilter byName;
    byName.addInclude("temp");
    EXPECT_TRUE(byName.matches("C:\\a\\temp"));
    // temp is met against the last name only, so a folder named temp higher up does not count.
    EXPECT_FALSE(byName.matches("C:\\temp\\a"));
}

TEST(FileNameFilter, CaseMattersWhenAsked)
{
    CFileNameFilter filter;
    filter.caseInsensitive = false;
    filter.addInclude("*.LOG");
    EXPECT_TRUE(filter.matches("a\\b.LOG"));
    EXPECT_FALSE(filter.matches("a\\b.log"));
}

TEST(FileNameFilter, PatternTextSplitsAtSeparatorsAndKeepsQuotedBlanks)
{
    CFileNameFilter filter;
    // Commas, semicolons and tabs split the text, and blanks around items are dropped. The quotes
    // keep the space inside my file.txt and are themselves removed.
    filter.addExcludes("*.tmp, *.bak;\"my file.txt\"\t~*");
    ASSERT_EQ(filter.excludes.count(), 4);
    EXPECT_STREQ(filter.excludes.item(0), "*.tmp");
    EXPECT_STREQ(filter.excludes.item(1), "*.bak");
    EXPECT_STREQ(filter.excludes.item(2), "my file.txt");
    EXPECT_STREQ(filter.excludes.item(3), "~*");
    EXPECT_FALSE(filter.matches("C:\\x\\My File.txt"));
    EXPECT_TRUE(filter.matches("C:\\x\\file.txt"));
}

TEST(FileNameFilter, SetReplacesTheListAndNormalises)
{
    CFileNameFilter filter;
    filter.addInclude("old");
    DStringList patterns;
    patterns.append("A/B/*.TXT");
    patterns.append("");
    // setIncludes drops the earlier pattern old, lowers case and turns forward slashes into
    // backslashes. The empty entry is stored as a single space.
    filter.setIncludes(patterns);
    ASSERT_EQ(filter.includes.count(), 2);
    EXPECT_STREQ(filter.includes.item(0), "a\\b\\*.txt");
    EXPECT_STREQ(filter.includes.item(1), " ");
    // Passing the filter's own list keeps both entries.
    filter.setIncludes(filter.includes); // its own list
    EXPECT_EQ(filter.includes.count(), 2);
    EXPECT_TRUE(filter.matches("a\\b\\c.txt"));
    EXPECT_FALSE(filter.matches("x\\c.txt"));
}

TEST(FileNameFilter, LongTextAgainstManyStarsEndsQuickly)
{
    // A backtracking matcher would take exponential time here.
    CFileNameFilter filter;
    filter.addInclude("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b");
    // The text holds no b, so the answer is false, and the matcher must reach it without trying
    // every way of spreading the stars over 5000 characters.
    EXPECT_FALSE(filter.matches(std::string(5000, 'a').c_str()));
}

} // namespace
