/*
 * Writes each configuration table's text form into a file in a temporary folder and reads it back
 * through readText. It also checks what a read of a missing file leaves in the table: the
 * thesaurus is emptied, the macro table keeps its items.
 */
#include "ConfigTables.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

TEST(ConfigTableFiles, EachTableReadsItsFile)
{
    TestFolder folder;
    const std::string rules = folder.file("rules.txt");
    // The lines end in CR LF, and the test expects them to parse the same way as LF lines.
    TestFolder::WriteBytes(rules, "\xEF\xBB\xBFKorvane File Splitting Rules\r\nMail,From ,*.mbx,2\r\n");
    CFileSplittingRules splitting;
    ASSERT_EQ(splitting.readText(rules.c_str()), 0);
    ASSERT_EQ(splitting.count(), 1);
    EXPECT_STREQ(splitting.at(0)->SplitMark.str(), "From ");

    const std::string fields = folder.file("fields.txt");
    TestFolder::WriteBytes(fields, "Korvane Text Field Table\r\nSubject,Subject:,,5,*.eml,0\r\n");
    CTextFieldTable textFields;
    ASSERT_EQ(textFields.readText(fields.c_str()), 0);
    ASSERT_EQ(textFields.count(), 1);
    EXPECT_EQ(textFields.at(0)->LinesToScan, 5);

    const std::string thesaurus = folder.file("thesaurus.txt");
    // One line of three words gives one item with three synonyms.
    TestFolder::WriteBytes(thesaurus, "Korvane User Thesaurus\nfast quick rapid\n");
    CUserThesaurus words;
    ASSERT_EQ(words.readText(thesaurus.c_str()), 0);
    ASSERT_EQ(words.count(), 1);
    EXPECT_EQ(words.at(0)->Synonyms.count(), 3);

    const std::string macros = folder.file("macros.txt");
    TestFolder::WriteBytes(macros, "Korvane Macros\nName = m\nExp = expanded\n");
    CMacroTable macroTable;
    ASSERT_EQ(macroTable.readText(macros.c_str()), 0);
    ASSERT_EQ(macroTable.count(), 1);
    EXPECT_STREQ(macroTable.at(0)->Expansion.str(), "expanded");

    const std::string mappings = folder.file("mappings.txt");
    // The mapping file has no header line. The "3+" prefix becomes Number 3.
    TestFolder::WriteBytes(mappings, "3+colour -> color\n");
    CMappingTable mappingTable;
    ASSERT_EQ(mappingTable.readText(mappings.c_str()), 0);
    EXPECT_EQ(mappingTable.at(0)->Number, 3);
}

TEST(ConfigTableFiles, AMissingFileEmptiesTheTableButTheMacroTableKeepsItsItems)
{
    TestFolder folder;
    const std::string missing = folder.file("missing.txt");
    CUserThesaurus words;
    words.add(ThesaurusItem());
    EXPECT_EQ(words.readText(missing.c_str()), -1);
    // A failed read empties the thesaurus even though it held an item.
    EXPECT_EQ(words.count(), 0);

    CMacroTable macros;
    macros.add(MacroItem());
    EXPECT_EQ(macros.readText(missing.c_str()), -1);
    // The macro table keeps its earlier item after the failed read.
    EXPECT_EQ(macros.count(), 1);

    CMappingTable mappings;
    EXPECT_EQ(mappings.readText(missing.c_str()), -1);
    // This checks only that the reported memory is not negative.
    EXPECT_GE(InstalledMemoryGiB(), 0);
}
