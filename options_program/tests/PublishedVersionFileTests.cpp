// The downloaded version information read from its file.
#include "LogCapture.h"
#include "PublishedVersionInfo.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PublishedVersionFile, ProductItemOrAClearFailure)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string good = folder.file(kPublishedVersionInfoFileName);
    TestFolder::WriteBytes(good, "<?xml version='1.0' encoding='utf-8'?>\n"
                                 "<KorvaneVersionInfo xmlns=\"urn:korvane\">\n"
                                 "  <Item id=\"1\"><Code>H</Code><Version>1.20.1060</Version>"
                                 "<DownloadFrom>https://a.example/dl/</DownloadFrom></Item>\n"
                                 "</KorvaneVersionInfo>\n");
    PublishedVersionInfoItem item;
    DString problem;
    ASSERT_EQ(ReadProductVersionItem(good.c_str(), item, problem), 0) << problem.str();
    EXPECT_STREQ(item.Version.str(), "1.20.1060");
    EXPECT_STREQ(item.DownloadFrom.item(0), "https://a.example/dl/");

    const std::string cut = folder.file("cut.xml");
    TestFolder::WriteBytes(cut, "<KorvaneVersionInfo><Item><Code>H</Code><Version>9.9.9</Ver");
    const std::string missing = folder.file("missing.xml");
    for (const std::string& name : {cut, missing}) {
        PublishedVersionInfoItem untouched;
        EXPECT_EQ(ReadProductVersionItem(name.c_str(), untouched, problem), -1) << name;
        EXPECT_STREQ(problem.str(), "The published version information could not be read.");
        EXPECT_EQ(untouched.Version.length(), 0);
        EXPECT_EQ(capture.count("The published version information could not be read. " + name), 1)
            << name;
    }
}

} // namespace
