// The published version information: reading the table, choosing this product's item, and
// documents that must fail.
#include "PublishedVersionInfo.h"

#include "XmlWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Load(CPublishedVersionInfo& info, const std::string& text)
{
    return info.loadText(text.data(), static_cast<int64>(text.size()));
}

// The example document of the version information, in the writer's dialect: two items, neither
// of them this product's.
const char kExample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<KorvaneVersionInfo>\r\n"
    "\t<Overrides>8001+10 8100-7</Overrides>\r\n"
    "\t<StartDate>2019/01/31</StartDate>\r\n"
    "\t<Span>7</Span>\r\n"
    "\t<UpdaterVersionNeeded>8612</UpdaterVersionNeeded>\r\n"
    "\t<NewUpdaterUrl>https://www.korvane.example/updater/</NewUpdaterUrl>\r\n"
    "\t<Item>\r\n"
    "\t\t<Name>Korvane Brelvin</Name>\r\n"
    "\t\t<Code>DE</Code>\r\n"
    "\t\t<Version>7.94.8602</Version>\r\n"
    "\t\t<VersionName>seven point nine four 8602</VersionName>\r\n"
    "\t\t<FileName>KorvaneBrelvinUpgradeInstaller793.exe</FileName>\r\n"
    "\t\t<FileSize>80544232 </FileSize>\r\n"
    "\t\t<FileSig></FileSig>\r\n"
    "\t\t<ReleaseNotesUrl>https://www.korvane.example/brelvin/notes.html</ReleaseNotesUrl>\r\n"
    "\t\t<DownloadFrom>https://www.korvane.example/download/</DownloadFrom>\r\n"
    "\t</Item>\r\n"
    "\t<Item>\r\n"
    "\t\t<Name>Korvane Mavrith</Name>\r\n"
    "\t\t<Code>ZPY</Code>\r\n"
    "\t\t<Version>7.94.8602</Version>\r\n"
    "\t\t<FileName>KorvaneOstivaUpgradeInstaller793.exe</FileName>\r\n"
    "\t</Item>\r\n"
    "</KorvaneVersionInfo>\r\n";

TEST(PublishedVersionInfoReading, ExampleDocument)
{
    CPublishedVersionInfo info;
    ASSERT_EQ(Load(info, kExample), 0);
    EXPECT_STREQ(info.Overrides.str(), "8001+10 8100-7");
    EXPECT_STREQ(info.StartDate.str(), "2019/01/31");
    EXPECT_EQ(info.Span, 7);
    EXPECT_STREQ(info.UpdaterVersionNeeded.str(), "8612");
    ASSERT_EQ(info.count(), 2);
    const PublishedVersionInfoItem& first = info[0];
    EXPECT_STREQ(first.Name.str(), "Korvane Brelvin");
    EXPECT_STREQ(first.VersionName.str(), "seven point nine four 8602");
    EXPECT_STREQ(first.FileSize.str(), "80544232");
    EXPECT_STREQ(first.FileSig.str(), "");
    ASSERT_EQ(first.DownloadFrom.count(), 1);
    EXPECT_STREQ(info[1].Code.str(), "ZPY");
    EXPECT_EQ(info[1].DownloadFrom.count(), 0);

    PublishedVersionInfoItem item;
    DString problem;
    EXPECT_EQ(SelectProductItem(info, 0, item, problem), -1);
    EXPECT_STREQ(problem.str(), "The published version information lists no release of this product.");
}

TEST(PublishedVersionInfoReading, FieldRules)
{
    const struct {
        const char* span;
        int value;
    } spans[] = {{"0x1A", 26}, {"0X1A", 0}, {"7", 7}, {"  ", 0}};
    for (const auto& s : spans) {
        CPublishedVersionInfo info;
        info.Span = -5;
        ASSERT_EQ(Load(info, std::string("<KorvaneVersionInfo><Span>") + s.span +
                                 "</Span></KorvaneVersionInfo>"),
                  0);
        EXPECT_EQ(info.Span, s.value) << s.span;
        EXPECT_EQ(info.count(), 0);
    }

    CPublishedVersionInfo info;
    ASSERT_EQ(Load(info, "<korvaneversioninfo>"
                         "<item><Code>xH</Code><DownloadFrom>https://a/ \"https://b/c d/\"\r\n"
                         "https://e/</DownloadFrom></item>"
                         "<ITEM><Code>H2</Code><Version>2.0.0</Version></ITEM>"
                         "</korvaneversioninfo>"),
              0);
    ASSERT_EQ(info.count(), 2);
    EXPECT_STREQ(info[0].Version.str(), "") << "an item without Version keeps it empty";
    ASSERT_EQ(info[0].DownloadFrom.count(), 3);
    EXPECT_STREQ(info[0].DownloadFrom.item(1), "https://b/c d/");
    EXPECT_EQ(info.findItemWithCode('H'), &info[0]) << "the first in document order";
    EXPECT_EQ(info.findItemWithCode('h'), nullptr) << "case-sensitive";

    PublishedVersionInfoItem item;
    DString problem;
    EXPECT_EQ(SelectProductItem(info, 0, item, problem), -1) << "its item has no version";
    EXPECT_STREQ(problem.str(), "The published version information gives no version for this product.");

    ASSERT_EQ(Load(info, "<KorvaneVersionInfo><Item><Code>H</Code><Version>1.20.1060</Version>"
                         "</Item></KorvaneVersionInfo>"),
              0);
    EXPECT_EQ(info.count(), 1) << "a second load replaces the first";
    ASSERT_EQ(SelectProductItem(info, 0, item, problem), 0);
    EXPECT_STREQ(item.Version.str(), "1.20.1060");
}

TEST(PublishedVersionInfoReading, DocumentsThatFail)
{
    const char* documents[] = {
        "",
        "<KorvaneVersionInfo><Item><Code>H</Code><Version>9.9.9</Version></Item>",
        "<KorvaneVersionInfo><Item><Code>H</Code><Version>9.9.9</Version></Item></KorvaneVersion",
        "<html><body>Not found</body></html>",
        "<OtherTable><Item><Code>H</Code><Version>9.9.9</Version></Item></OtherTable>",
        "<!-- <KorvaneVersionInfo><Item><Code>H</Code><Version>9</Version></Item>"
        "</KorvaneVersionInfo> -->",
        "<KorvaneVersionInfo><Item><Code>H</Code><Version>9.9.9</Version></Item></Wrong>",
    };
    for (const char* text : documents) {
        CPublishedVersionInfo info;
        const int loaded = Load(info, text);
        EXPECT_EQ(loaded, -1) << text;
        EXPECT_EQ(info.count(), 0) << text;
        PublishedVersionInfoItem item;
        item.Version = "kept";
        DString problem;
        EXPECT_EQ(SelectProductItem(info, loaded, item, problem), -1) << text;
        EXPECT_STREQ(problem.str(), "The published version information could not be read.");
        EXPECT_STREQ(item.Version.str(), "kept");
    }
}

TEST(PublishedVersionInfoWriting, WrittenTableReadsBack)
{
    CPublishedVersionInfo written;
    written.StartDate = "2026/12/01";
    written.Span = 30;
    written.Overrides = "a & <b>";
    PublishedVersionInfoItem item;
    item.Name = "Korvane \"Lumivex\" caf\xC3\xA9";
    item.Code = "HL";
    item.Version = "3.2.100";
    item.FileName = "KorvaneLumivex64.msi";
    item.ReleaseNotesUrl = "https://www.korvane.example/notes?a=1&b=2";
    item.DownloadFrom.append("https://a.example/dl/");
    item.DownloadFrom.append("https://b.example/with blank/");
    item.LicenseFileRtf = "https://www.korvane.example/l.rtf";
    written.append(item);
    written.append(PublishedVersionInfoItem());

    CXmlWriter writer;
    written.writeTable(writer);
    DString document;
    writer.getDocument(document);

    CPublishedVersionInfo read;
    ASSERT_EQ(Load(read, document.str()), 0) << document.str();
    EXPECT_STREQ(read.StartDate.str(), "2026/12/01");
    EXPECT_EQ(read.Span, 30);
    EXPECT_STREQ(read.Overrides.str(), "a & <b>");
    EXPECT_STREQ(read.UpdaterVersionNeeded.str(), "");
    ASSERT_EQ(read.count(), 2);
    const PublishedVersionInfoItem& back = read[0];
    for (auto field : {&PublishedVersionInfoItem::Name, &PublishedVersionInfoItem::Code,
                       &PublishedVersionInfoItem::Version, &PublishedVersionInfoItem::FileName,
                       &PublishedVersionInfoItem::ReleaseNotesUrl,
                       &PublishedVersionInfoItem::LicenseFileRtf,
                       &PublishedVersionInfoItem::LicenseFileText})
        EXPECT_STREQ((back.*field).str(), (item.*field).str());
    EXPECT_TRUE(back.DownloadFrom == item.DownloadFrom);
    EXPECT_EQ(read[1].Name.length(), 0);
}

} // namespace
