/*
 * Tests ReadHighlightDataFile, which reads a hit file from disk into a CHighlightData. One test
 * writes five thousand hit lines after a banner line and expects every hit and the body attributes
 * to arrive. Another expects -1 for files that cannot be read or hold no hit data, with the data
 * left exactly as it was. The last captures the debug log to see dropped hits reported.
 */
#include "HitDataFile.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Document(const std::string& hitLines)
{
    return "<XML>\r\n<Body units=characters color=blue>\r\n<Highlight>\r\n" + hitLines +
           "</Highlight>\r\n</Body>\r\n</XML>\r\n";
}

TEST(HitDataFile, ReadsTheWholeFile)
{
    TestFolder folder;
    const std::string path = folder.file("hits.xml");
    std::string hitLines;
    for (int i = 0; i < 5000; ++i) // far more than one read buffer
        hitLines += "<loc pg=" + std::to_string(i) + " pos=" + std::to_string(i * 2) + " len=2>\r\n";
    // The banner line comes before the "<XML>" mark and is skipped, so the hits still read.
    TestFolder::WriteBytes(path, "banner\r\n" + Document(hitLines));

    CHighlightData data;
    ASSERT_EQ(ReadHighlightDataFile(data, path.c_str()), 0);
    ASSERT_EQ(data.hits.count(), 5000);
    EXPECT_EQ(data.hits[0].page, 0);
    EXPECT_EQ(data.hits[4999].page, 4999);
    EXPECT_EQ(data.hits[4999].pos, 9998);
    EXPECT_EQ(data.hits[4999].len, 2);
    // The body says units=characters, so the flag that starts out true must end up false.
    EXPECT_FALSE(data.unitsAreWords);
    EXPECT_STREQ(data.color.str(), "blue");
}

TEST(HitDataFile, UnreadableOrForeignFilesLeaveTheDataAsItWas)
{
    TestFolder folder;
    const std::string foreign = folder.file("page.html");
    TestFolder::WriteBytes(foreign, "<html><body>Not found</body></html>");
    const std::string empty = folder.file("empty.xml");
    TestFolder::WriteBytes(empty, "");
    // The four paths are a missing file, an HTML page with no "<XML>" mark, a zero-byte file and
    // the folder itself. Each case starts from a hit and a colour that a successful read would
    // change.
    for (const std::string& path : {folder.file("missing.xml"), foreign, empty, std::string(folder.path())}) {
        CHighlightData data;
        data.addHit(1, 2, 3);
        data.color = "old";
        EXPECT_EQ(ReadHighlightDataFile(data, path.c_str()), -1) << path;
        ASSERT_EQ(data.hits.count(), 1) << path;
        EXPECT_EQ(data.hits[0].len, 3) << path;
        EXPECT_STREQ(data.color.str(), "old") << path;
        EXPECT_TRUE(data.unitsAreWords) << path;
    }
}

TEST(HitDataFile, DroppedHitsGoToTheDebugLog)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string path = folder.file("bad.xml");
    // The first hit has a len that is not a number, and the second has a page beyond the 32-bit
    // range. Only the third hit is valid.
    TestFolder::WriteBytes(path, Document("<loc pg=1 pos=2 len=12x>\r\n<loc pg=99999999999 pos=2 len=1>\r\n"
                                          "<loc pg=1 pos=8 len=1>\r\n"));
    CHighlightData data;
    ASSERT_EQ(ReadHighlightDataFile(data, path.c_str()), 0);
    ASSERT_EQ(data.hits.count(), 1);
    EXPECT_EQ(data.hits[0].pos, 8);
    EXPECT_EQ(capture.count("Hit dropped, bad len value: \"12x\" in <loc pg=1 pos=2 len=12x>"), 1);
    EXPECT_EQ(capture.count("Hit dropped, bad pg value: \"99999999999\" in <loc pg=99999999999 pos=2 len=1>"), 1);
    // These are the two per-hit lines, one for each bad hit. Each reason also gets one "Hits
    // dropped" count line, checked below.
    EXPECT_EQ(capture.count("Hit dropped"), 2);
    EXPECT_EQ(capture.count("Hits dropped, bad len value: 1"), 1);
    EXPECT_EQ(capture.count("Hits dropped, bad pg value: 1"), 1);
}

} // namespace
