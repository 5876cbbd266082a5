#include "FormData.h"

#include <gtest/gtest.h>

namespace {

TEST(FormData, PairsJoinedWithValuesAndNamesEncoded)
{
    DStringList pairs;
    pairs.append("name");
    pairs.append("a b&c=d");
    pairs.append("q");
    pairs.append("caf\xC3\xA9");
    DString out("x=1&");
    EXPECT_EQ(BuildFormData(out, pairs), 2);
    EXPECT_STREQ(out.str(), "x=1&name=a%20b%26c%3dd&q=caf%c3%a9");
}

TEST(FormData, SpecialCharactersInANameCannotEndItsPair)
{
    DStringList pairs;
    pairs.append("a&b=c");
    pairs.append("v");
    DString out;
    EXPECT_EQ(BuildFormData(out, pairs), 1);
    EXPECT_STREQ(out.str(), "a%26b%3dc=v");
}

TEST(FormData, LastNameWithoutValueAndEmptyList)
{
    DStringList pairs;
    pairs.append("a");
    pairs.append("1");
    pairs.append("b");
    DString out;
    EXPECT_EQ(BuildFormData(out, pairs), 2);
    EXPECT_STREQ(out.str(), "a=1&b=");

    DStringList none;
    DString empty;
    EXPECT_EQ(BuildFormData(empty, none), 0);
    EXPECT_STREQ(empty.str(), "");
}

} // namespace
