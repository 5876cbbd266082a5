// XML documents read from files: loading, refusals and their log lines.
#include "DAutoDeleteFilename.h"
#include "DDateTime.h"
#include "LogCapture.h"
#include "TestFolder.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlFileLoading, LoadsAndRemembersTheFile)
{
    TestFolder folder;
    const std::string path = folder.file("cfg.xml");
    // The file starts with a UTF-8 byte order mark and an XML declaration, and loadFile with "Cfg"
    // requires that root name; it returns 0 on success.
    TestFolder::WriteBytes(path, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Cfg><P>./sub/f.txt</P></Cfg>\r\n");
    CXmlReader reader;
    ASSERT_EQ(reader.loadFile(path.c_str(), "Cfg"), 0) << reader.errorText().str();
    EXPECT_STREQ(reader.fileName().str(), path.c_str());
    int range[2];
    // The two ints receive the document's bounds, which the field lookups below take as their
    // search range.
    reader.getDocumentRange(range);
    DString value;
    ASSERT_EQ(reader.getPathField(range, "P", value), 0);
    // "./sub/f.txt" is resolved against the loaded file's folder, and its slashes become
    // backslashes.
    EXPECT_EQ(std::string(value.str()), folder.file("sub\\f.txt"));
}

TEST(XmlFileLoading, RefusedFilesKeepThePreviousName)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string good = folder.file("good.xml");
    TestFolder::WriteBytes(good, "<A>1</A>");
    const std::string blank = folder.file("blank.xml");
    TestFolder::WriteBytes(blank, " \r\n ");
    const std::string cut = folder.file("cut.xml");
    TestFolder::WriteBytes(cut, "<A><B>1</B>");
    const std::string missing = folder.file("missing.xml");

    CXmlReader reader;
    ASSERT_EQ(reader.loadFile(good.c_str(), nullptr), 0);
    // A blank file, a truncated one, a missing one and a blank name each give -1 and leave no
    // elements. The name of the last good file stays remembered.
    for (const std::string& name : {blank, cut, missing, std::string(" ")}) {
        EXPECT_EQ(reader.loadFile(name.c_str(), nullptr), -1) << name;
        EXPECT_EQ(reader.count(), 0) << name;
        EXPECT_STREQ(reader.fileName().str(), good.c_str()) << name;
    }
    EXPECT_EQ(reader.loadFile(nullptr, nullptr), -1);
    // Only the truncated file reaches the parser and logs a parse error. Each of the three real
    // files is named once in the log.
    EXPECT_EQ(capture.count("XML Parsing Error:  Unexpected end of document"), 1);
    EXPECT_EQ(capture.count(cut), 1);
    EXPECT_EQ(capture.count(blank), 1);
    EXPECT_EQ(capture.count(missing), 1);
}

TEST(XmlFileLoading, Utf16FilesWithTheirMark)
{
    TestFolder folder;
    const std::string path = folder.file("wide.xml");
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><A>caf\u00E9 \U0001F600</A>";
    std::string bytes = "\xFF\xFE";
    // Writes each UTF-16 unit low byte first, matching the FF FE mark. The emoji is a surrogate
    // pair, so it takes two units here.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    TestFolder::WriteBytes(path, bytes);
    CXmlReader reader;
    ASSERT_EQ(reader.loadFile(path.c_str(), "A"), 0) << reader.errorText().str();
    // The values come back as UTF-8: é is C3 A9 and the emoji is four bytes.
    EXPECT_STREQ(reader.value(0), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

} // namespace

namespace {

TEST(AutoDeleteFilename, DeletesOnlyUnkeptTemporaryNames)
{
    TestFolder folder;
    const std::string temp = folder.file("table_TEMP_1.xml");
    const std::string kept = folder.file("kept_TEMP_2.xml");
    const std::string plain = folder.file("table_temp_3.xml");
    for (const std::string& name : {temp, kept, plain})
        TestFolder::WriteBytes(name, "<A/>");
    {
        DAutoDeleteFilename a(temp.c_str());
        DAutoDeleteFilename b(kept.c_str());
        b.keep = true;
        DAutoDeleteFilename c(plain.c_str());
    }
    EXPECT_EQ(GetPathAttributes(temp.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetPathAttributes(kept.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetPathAttributes(plain.c_str()), INVALID_FILE_ATTRIBUTES);

    DAutoDeleteFilename now(kept.c_str());
    // deleteIfTemp removes a temporary file immediately, without waiting for destruction, and
    // leaves the object empty.
    now.deleteIfTemp();
    EXPECT_EQ(GetPathAttributes(kept.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(now.isEmpty());
}

} // namespace

namespace {

std::string DocumentOf(const CXmlWriter& writer)
{
    DString out;
    writer.getDocument(out);
    // Passing the length keeps every byte, so the comparison with the saved file is exact.
    return std::string(out.str(), static_cast<size_t>(out.length()));
}

TEST(XmlFileSaving, WritesTheDocumentByteForByte)
{
    TestFolder folder;
    CXmlWriter writer;
    writer.beginElement("Table");
    DDateTime time;
    time.year = 2026;
    time.month = 12;
    time.day = 14;
    time.hour = 9;
    time.minute = 5;
    time.second = 7;
    writer.writeElement("Written", time);
    // 200 values push the writer past two blocks, so saving must join several blocks in order.
    for (int i = 0; i < 200; ++i)
        writer.writeElement("Value", "caf\xC3\xA9 & <more> text");
    writer.endElement("Table");
    ASSERT_GT(writer.blockCount(), 2);
    const std::string path = folder.file("table.xml");
    ASSERT_EQ(writer.saveToFile(path.c_str()), 0);
    const std::string saved = TestFolder::ReadBytes(path);
    EXPECT_EQ(saved, DocumentOf(writer));
    // Date fields are zero-padded and end in Z, inside a tab-indented element line that ends with
    // CRLF.
    EXPECT_NE(saved.find("\t<Written>2026-12-14 09:05:07Z</Written>\r\n"), std::string::npos);

    // Saving again replaces the file.
    writer.reset();
    writer.writeElement("A", "1");
    ASSERT_EQ(writer.saveToFile(path.c_str()), 0);
    EXPECT_EQ(TestFolder::ReadBytes(path), "\r\n<A>1</A>\r\n");

    CXmlReader reader;
    ASSERT_EQ(reader.loadFile(path.c_str(), nullptr), 0);
    EXPECT_STREQ(reader.value(0), "1");
}

TEST(XmlFileSaving, UnwritablePlacesFail)
{
    TestFolder folder;
    LogCapture capture(folder);
    CXmlWriter writer;
    writer.writeElement("A", "1");
    const std::string missingFolder = folder.file("no\\such\\table.xml");
    // Missing folders are not created. Each of the two failures logs "Unable to create XML file"
    // once.
    EXPECT_EQ(writer.saveToFile(missingFolder.c_str()), -1);
    EXPECT_EQ(writer.saveToFile(folder.path()), -1) << "a folder is no file";
    EXPECT_EQ(capture.count("Unable to create XML file"), 2);
}

} // namespace
