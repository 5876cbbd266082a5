/*
 * Tests how program bitness is read from a file or a path, and how a file association is queried
 * and reported. The association tests cover an extension with no association, the fallback from
 * executable to open command, and a class whose only verb is "edit", which the test plants in the
 * registry. A final test checks that a stored viewer bitness is returned as it stands.
 */
#include "FileAssociation.h"

#include "DWString.h"
#include "FileSystem.h"
#include "PlantedKey.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramBits, ComeFromTheProgramFileOrThePath)
{
    DString self;
    GetProgramPath(self);
    // The test binary itself is expected to be 64-bit.
    EXPECT_EQ(GetProgramBits(self.str()), 64);
    // A file that cannot be read counts as 32-bit.
    EXPECT_EQ(GetProgramBits("C:\\no such folder\\viewer.exe"), 32);

    const struct {
        const wchar_t* path;
        int bits;
    } cases[] = {
        {L"C:\\Program Files (x86)\\Adobe\\Acrobat.exe", 32},
        {L"C:\\PROGRAM FILES (X86)\\Adobe\\Acrobat.exe", 32},
        {L"C:\\program files (X86)\\a.exe", 32},
        {L"C:\\Program Files\\Adobe\\Acrobat.exe", 64},
        {L"C:\\Program Files (X86\\a.exe", 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBitsFromPath(c.path), c.bits) << DString(c.path).str();
}

TEST(AssociationQuery, AnUnknownExtensionFindsNothing)
{
    CFileAssociation2 association;
    // Query succeeds even when nothing is found: found stays 0, the dot is prefixed and the verb
    // defaults to "edit".
    EXPECT_TRUE(association.Query("krvnosuchextension"));
    EXPECT_EQ(association.found, 0);
    EXPECT_STREQ(association.extension.str(), ".krvnosuchextension");
    EXPECT_STREQ(association.executable.str(), "");
    EXPECT_STREQ(association.verb.str(), "edit");
    DString report;
    association.Report(report);
    // Report lists every field, each on its own CRLF line, even when the field is empty.
    EXPECT_STREQ(report.str(), "File Association for .krvnosuchextension\r\nOpen exe: \r\nDoc name: \r\n"
                               "App name: \r\nContent-Type: \r\nProgId: \r\nOpen: \r\n");
}

TEST(AssociationQuery, TheProgramFallsBackToTheOpenCommand)
{
    const struct {
        const char* executable;
        const char* command;
        const char* program;
    } cases[] = {
        {"C:\\v\\AcroRd32.exe", "\"C:\\w\\x.exe\" \"%1\"", "C:\\v\\AcroRd32.exe"},
        {" \t\r\n", "\"C:\\w\\x.exe\" \"%1\"", "C:\\w\\x.exe"},
        {"", "C:\\Program Files\\v\\Acrobat.exe %1", "C:\\Program Files\\v\\Acrobat.exe"},
    };
    for (const auto& c : cases) {
        CFileAssociation2 association;
        association.executable = c.executable;
        association.command = c.command;
        DString program;
        association.getProgram(program);
        EXPECT_STREQ(program.str(), c.program) << c.command;
    }
}

// A class of the test's own whose only verb is "edit": the executable, the names and the command
// all come from that verb.
TEST(AssociationQuery, AnEditVerbAloneAnswers)
{
    DString self;
    GetProgramPath(self);
    // The process id makes the extension and class names unique, so concurrent runs do not share
    // keys.
    const std::wstring number = std::to_wstring(GetCurrentProcessId());
    const std::wstring extension = L".krvedit" + number;
    const std::wstring progId = L"KrvTest.EditOnly" + number;
    const std::wstring command = L"\"" + std::wstring(DWString(self.str()).str()) + L"\" /edit \"%1\"";
    // The extension's default value names the class; the class's default value gives the document
    // name, and its edit command is its only verb.
    PlantedKey extensionKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + extension, nullptr, progId.c_str());
    PlantedKey classKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + progId, nullptr, L"Edit-only document");
    PlantedKey commandKey(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + progId + L"\\shell\\edit\\command", nullptr,
                          command.c_str());

    CFileAssociation2 association;
    // Query takes the extension without its leading dot, so the first character is skipped.
    association.Query(DString(extension.c_str() + 1).str());
    EXPECT_NE(association.found, 0);
    EXPECT_STREQ(association.verb.str(), "edit");
    EXPECT_STREQ(association.executable.str(), self.str());
    EXPECT_STREQ(association.command.str(), DString(command.c_str()).str());
    EXPECT_STREQ(association.documentName.str(), "Edit-only document");
}

TEST(AdobeBitsCache, KeepsWhatWasStored)
{
    // Once stored, the cached value is what the associated-bitness query returns.
    SetAssociatedAdobeVersionBits(32);
    EXPECT_TRUE(IsCachedAdobeVersionBitsValid());
    EXPECT_EQ(GetCachedAdobeVersionBits(), 32);
    EXPECT_EQ(GetAssociatedAdobeVersionBits(), 32);
}

} // namespace
