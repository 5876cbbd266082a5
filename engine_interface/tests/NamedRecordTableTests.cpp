/*
 * Tests of the named record table, which stores records in segments whose size the constructor
 * takes. The tests check that it lists names with number or flag markers, keeps record pointers
 * valid as it grows, fills a removed slot with the last record, ignores case in lookups and
 * collects records by name prefix. Record builds a record, and Names returns the table's listing
 * as strings for comparison.
 */
#include "NamedRecordTable.h"

#include "MemoryExceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

NamedRecord Record(const char* name, int32 number = 0, int32 flag = 0)
{
    NamedRecord record;
    record.name = name;
    record.number = number;
    record.flag = flag;
    return record;
}

std::vector<std::string> Names(const CNamedRecordTable& table)
{
    DStringList lines;
    table.listNames(lines);
    std::vector<std::string> out;
    for (int i = 0; i < lines.count(); ++i)
        out.push_back(lines.item(i));
    return out;
}

} // namespace

TEST(NamedRecordTable, ListingMarksNumbersFlagsAndWebAddresses)
{
    // A nonzero number is shown as "<n>" and wins over the flag; a zero number with the flag set
    // shows "<+>". A web address shows its number even when it is 0, and a plain record shows
    // nothing.
    CNamedRecordTable table(4);
    table.append(Record("C:\\Docs", 0, 1));
    table.append(Record("C:\\Docs", 3, 1));
    table.append(Record("http://server/index", 0, 0));
    table.append(Record("ftp://server/files", 0, 1));
    table.append(Record("D:\\Plain"));
    EXPECT_EQ(Names(table), (std::vector<std::string> {"C:\\Docs<+>", "C:\\Docs<3>", "http://server/index<0>",
                                                       "ftp://server/files<+>", "D:\\Plain"}));
    DStringList local;
    // The local listing leaves out the http and ftp records.
    table.listLocalNames(local);
    ASSERT_EQ(local.count(), 3);
    EXPECT_STREQ(local.item(2), "D:\\Plain");
}

TEST(NamedRecordTable, RecordsStayInPlaceAcrossSegments)
{
    // With segments of 2, seven records take four segments, so 8 slots; the first record's address
    // does not move as segments are added.
    CNamedRecordTable table(2);
    NamedRecord* first = table.append(Record("one"));
    for (int i = 0; i < 6; ++i)
        table.append(Record(("r" + std::to_string(i)).c_str(), i));
    EXPECT_EQ(table.count(), 7);
    EXPECT_EQ(table.allocated(), 8);
    EXPECT_EQ(table.at(0), first);
    EXPECT_STREQ(table.at(5)->name.str(), "r4");
    EXPECT_EQ(table.at(5)->number, 4);
    // Indexes at or past the allocated slots, and negative ones, throw RangeException.
    EXPECT_THROW(table.at(8), RangeException);
    EXPECT_THROW(table.at(-1), RangeException);
}

TEST(NamedRecordTable, RemovingMovesTheLastRecordIntoPlace)
{
    CNamedRecordTable table(3);
    table.append(Record("a"));
    table.append(Record("b"));
    table.append(Record("c"));
    table.removeAt(2);
    EXPECT_EQ(Names(table), (std::vector<std::string> {"a", "b"}));
    table.append(Record("c"));
    // Removing index 0 moves the last record, "c", into its place.
    table.removeAt(0);
    EXPECT_EQ(Names(table), (std::vector<std::string> {"c", "b"}));
    EXPECT_THROW(table.removeAt(2), RangeException);
}

TEST(NamedRecordTable, LookupsIgnoreCase)
{
    CNamedRecordTable table(2);
    table.append(Record("C:\\Index\\One"));
    table.append(Record("c:\\index\\two"));
    EXPECT_EQ(table.find("c:\\INDEX\\ONE"), 0);
    EXPECT_EQ(table.find("C:\\Index"), -1);
    EXPECT_TRUE(table.hasNamePrefix("C:\\INDEX\\t"));
    EXPECT_FALSE(table.hasNamePrefix("D:"));
}

TEST(NamedRecordTable, CollectingWalksBackwardsAndMovesOnRequest)
{
    CNamedRecordTable table(2);
    table.append(Record("x1", 1));
    table.append(Record("y1"));
    table.append(Record("X2", 2));
    table.append(Record("y2"));

    CNamedRecordTable copies(2);
    // Prefixes ignore case and the walk runs from the last record down, so copies come out as X2
    // then x1. When moving, each removal pulls the last record in: x1,y1,X2,y2 becomes x1,y1,y2
    // and then y2,y1.
    table.collectByPrefix("x", copies, false);
    EXPECT_EQ(Names(copies), (std::vector<std::string> {"X2<2>", "x1<1>"}));
    EXPECT_EQ(table.count(), 4);

    CNamedRecordTable moved(2);
    table.collectByPrefix("X", moved, true);
    EXPECT_EQ(Names(moved), (std::vector<std::string> {"X2<2>", "x1<1>"}));
    EXPECT_EQ(Names(table), (std::vector<std::string> {"y2", "y1"}));
}
