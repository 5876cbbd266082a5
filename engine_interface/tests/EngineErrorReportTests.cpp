/*
 * Tests ReportEngineError, which adds an entry to the error list when one is given and always
 * writes an "ERROR #code" line to the debug log. A null message takes the code's own text, here
 * "Operation timed out" for 13, and null texts are left out of the line.
 */
#include "EngineErrorReport.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EngineErrorReport, GoesToTheListAndTheDebugLog)
{
    TestFolder folder;
    LogCapture capture(folder);
    std::vector<int32> codes(2);
    std::vector<char*> messages(2), first(2), second(2);
    std::vector<char> pool(128);
    EngineErrorList list = {};
    list.codes = codes.data();
    list.pool = pool.data();
    list.messages = messages.data();
    list.firstTexts = first.data();
    list.secondTexts = second.data();
    list.poolSize = 128;
    list.capacity = 2;

    ReportEngineError(&list, 13, nullptr, "c:\\index", nullptr);
    ReportEngineError(nullptr, 7, "disk full", nullptr, "later");
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(codes[0], 13);
    EXPECT_STREQ(messages[0], "$E 0013 Operation timed out");
    EXPECT_STREQ(first[0], "c:\\index");
    EXPECT_EQ(capture.count("ERROR #13 Operation timed out c:\\index"), 1);
    EXPECT_EQ(capture.count("ERROR #7 disk full later"), 1);
}

} // namespace
