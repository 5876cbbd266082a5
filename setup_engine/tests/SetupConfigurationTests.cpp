// Setup configuration files, the engine state's choice, dependencies and launching.
#include "SetupItem.h"
#include "SetupPaths.h"
#include "SetupState.h"

#include "LogCapture.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Wraps body in an XML declaration and the root element the reader expects, so each test writes
// only the element list.
void WriteConfig(const TestFolder& folder, const char* name, const std::string& body)
{
    TestFolder::WriteBytes(folder.file(name), "<?xml version=\"1.0\"?>\n<KorvaneSetup>" + body + "</KorvaneSetup>\n");
}

CString Wide(const std::string& text) { return Utf16(text.c_str()); }

TEST(SetupConfiguration, ItemsAreReadAndBadFilesSkipped)
{
    TestFolder folder;
    LogCapture capture(folder);
    // The 0x10 in Generate reads as true, the product letter is the first non-blank character of "
    // Pro", and the package name decides the upgrade code because none is given.
    WriteConfig(folder, "krvsetup_a.xml",
                "<Generate>0x10</Generate><ToInstall>KORVANEMAVRITH.MSI</ToInstall><Product>  Pro</Product>"
                "<ExtraFiles>one.txt \"with blank.txt\" three.txt \"say \"\"hi\"\".txt\"</ExtraFiles>"
                "<Dependencies><Item><Exe32>dep.exe</Exe32><VersionNeeded> </VersionNeeded><Args>/q</Args></Item>"
                "<Item><Exe64>dep64.exe</Exe64></Item></Dependencies>");
    // A ToInstall of blanks only makes this file unreadable; the malformed file d is the other one
    // counted below.
    WriteConfig(folder, "krvsetup_b.xml", "<Generate>16</Generate><ToInstall>   </ToInstall>");
    WriteConfig(folder, "krvsetup_c.xml",
                "<generate>0</generate><toinstall>Other.msi</toinstall><MsiUpgradeCode> ostiva </MsiUpgradeCode>");
    TestFolder::WriteBytes(folder.file("krvsetup_d.xml"), "not xml <");
    // Does not match the krvsetup_ name pattern, so it is never read.
    TestFolder::WriteBytes(folder.file("other.xml"), "<KorvaneSetup><ToInstall>x.msi</ToInstall></KorvaneSetup>");

    DArrayAsVector<SetupItem> items;
    ASSERT_EQ(0, LoadSetupConfiguration(items, Wide(folder.path())));
    ASSERT_EQ(2, items.count());
    const SetupItem& a = items[0];
    EXPECT_TRUE(a.generate);
    EXPECT_EQ('P', a.productLetter);
    EXPECT_STREQ(Utf8(kMavrithUpgradeCode).str(), a.msiUpgradeCode.str()); // blank, package name ignoring case
    ASSERT_EQ(4, a.extraFiles.count());
    // Quoted tokens keep their blanks, and a doubled quote inside a quoted token stands for one
    // quote.
    EXPECT_STREQ("with blank.txt", a.extraFiles.item(1));
    EXPECT_STREQ("say \"hi\".txt", a.extraFiles.item(3));
    ASSERT_EQ(2, a.dependencies.count());
    EXPECT_STREQ("dep.exe", a.dependencies[0].exe32.str());
    // A version of blanks only is read as empty.
    EXPECT_STREQ("", a.dependencies[0].versionNeeded.str());
    EXPECT_STREQ("/q", a.dependencies[0].args.str());
    EXPECT_STREQ("dep64.exe", a.dependencies[1].exe64.str());
    const SetupItem& c = items[1];
    EXPECT_FALSE(c.generate);
    EXPECT_STREQ(Utf8(kMavrithUpgradeCode).str(), c.msiUpgradeCode.str());
    EXPECT_EQ(2, capture.count("Unable to read setup item from file: "));
    // Returns the index of the item with that product letter, or -1 if there is none.
    EXPECT_EQ(0, FindSetupItemByProduct(items, 'P'));
    EXPECT_EQ(-1, FindSetupItemByProduct(items, 'Q'));

    SetupItem copy;
    // Copy assignment must copy the dependency list as well as the plain fields.
    copy = a;
    EXPECT_EQ(2, copy.dependencies.count());
    EXPECT_STREQ("dep64.exe", copy.dependencies[1].exe64.str());
    DString description;
    a.describe(description);
    // describe begins with these fields in this order, and the upgrade code follows in braces.
    EXPECT_EQ(0, std::string(description.str()).find("Gen: 1 ToInstall: KORVANEMAVRITH.MSI Code: P MsiUC: {"));
}

TEST(SetupConfiguration, EditionWordsMapToUpgradeCodes)
{
    struct Case {
        const char* code;
        const char* package;
        const wchar_t* expected;
    };
    // Edition words match ignoring case; an empty code is taken from the package name, falling
    // back to kBrelvinUpgradeCode; anything else, such as a braced code, is kept as given.
    const Case cases[] = {
        {"BRELVIN", "a.msi", kBrelvinUpgradeCode},   {"mavrith", "a.msi", kMavrithUpgradeCode},
        {"Ostiva", "a.msi", kOstivaEditionWord},     {"", "a.msi", kBrelvinUpgradeCode},
        {"", "KorvaneMavrith.msi", kMavrithUpgradeCode}, {"{1-2}", "a.msi", L"{1-2}"},
    };
    for (const Case& c : cases) {
        SetupItem item;
        item.msiUpgradeCode = c.code;
        item.packageName = c.package;
        item.mapEdition();
        // kOstivaEditionWord marks the case whose word maps to kMavrithUpgradeCode rather than to
        // itself.
        const DString expected = Utf8(c.expected == kOstivaEditionWord ? kMavrithUpgradeCode : c.expected);
        EXPECT_STREQ(expected.str(), item.msiUpgradeCode.str()) << c.code;
    }
}

TEST(SetupState, ChoosesTheFirstGeneratedItemWhosePackageExists)
{
    TestFolder folder;
    LogCapture capture(folder);
    // Files 1 and 2 name packages that are not found, file 2 through a .. path out of the folder,
    // so file 3 is chosen even though file 4's package also exists.
    WriteConfig(folder, "krvsetup_1.xml", "<Generate>1</Generate><ToInstall>missing.msi</ToInstall>");
    WriteConfig(folder, "krvsetup_2.xml", "<Generate>1</Generate><ToInstall>..\\outside.msi</ToInstall>");
    WriteConfig(folder, "krvsetup_3.xml", "<Generate>1</Generate><ToInstall>first.msi</ToInstall><Product>Z</Product>");
    WriteConfig(folder, "krvsetup_4.xml", "<Generate>1</Generate><ToInstall>second.msi</ToInstall>");
    TestFolder::WriteBytes(folder.file("first.msi"), "x");
    TestFolder::WriteBytes(folder.file("second.msi"), "x");
    CreateDirectoryW(Wide(folder.file("sub")), nullptr);

    CSetupState state;
    state.initializeFolder(Wide(folder.path()));
    // Only the two .msi files present are listed as packages.
    EXPECT_EQ(2, state.msiPackages.count());
    EXPECT_TRUE(state.needsProductChoice());
    state.chooseProduct();
    EXPECT_FALSE(state.needsProductChoice());
    EXPECT_EQ(Wide(folder.file("first.msi")), state.packagePath);
    EXPECT_EQ('Z', state.currentItem.productLetter);
    EXPECT_EQ(2, capture.count("Product to install MISSING: "));
    EXPECT_EQ(1, capture.count(folder.file("missing.msi")));
    EXPECT_EQ(1, capture.count(folder.file("..\\outside.msi")));
    // All four configuration files are checked, including the two whose package is missing.
    EXPECT_EQ(4, capture.count("Checking setup configuration file: "));
    EXPECT_EQ(1, capture.count("Korvane Mavrith install status: "));
    // The three product records report themselves: none of the family is installed here.
    EXPECT_EQ(3, capture.count("Is Installed:  No"));
    EXPECT_EQ(2, capture.count("Directory listing: "));
    EXPECT_GE(CountMatchingFiles(Wide(folder.path()), L"*.*"), 9);

    TestFolder empty;
    CSetupState none;
    none.initializeFolder(Wide(empty.path()));
    none.chooseProduct();
    // With nothing to choose, the state keeps asking for a product choice.
    EXPECT_TRUE(none.needsProductChoice());
    EXPECT_STREQ(L"", none.getInstalledProductFolder());
    // With both locations set, mavrithProduct's folder wins over brelvinProduct's.
    none.brelvinProduct.InstallLocation = L"C:\\B";
    none.mavrithProduct.InstallLocation = L"C:\\M";
    EXPECT_STREQ(L"C:\\M", none.getInstalledProductFolder());
}

TEST(SetupState, MakerWebAddresses)
{
    struct Case {
        const char* url;
        bool maker;
    };
    // Only https in any letter case counts, with the host being exactly the maker's domain or a
    // sub-domain of it; backslashes count as slashes.
    const Case cases[] = {
        {"https://korvane.com/x", true},      {"HTTPS://www.Korvane.com", true},
        {"https:\\\\download.korvane.com\\f", true}, {"http://korvane.com/", false},
        {"https://evilkorvane.com/", false},  {"https://korvane.com.evil.net/", false},
        {"ftp://korvane.com", false},         {"", false},
        // User information, a query or a fragment never makes another host the maker's.
        {"https://korvane.com@evil.net/", false}, {"https://korvane.com:x@evil.net/f", false},
        {"https://evil.net?korvane.com", false},  {"https://evil.net#.korvane.com", false},
        {"https://evil.net/?h=www.korvane.com", false}, {"https://evil.net\\@korvane.com", false},
        {"https://www.korvane.com?x=1#y", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.maker, IsMakerWebAddress(c.url)) << c.url;
}

TEST(SetupDependencies, FourPartVersions)
{
    struct Case {
        const char* text;
        int32 version[4];
    };
    // Parsing skips a leading non-digit, takes dots or commas as separators, ignores parts after
    // the fourth, reads a part that is not a number as 0 and leaves missing parts at 0.
    const Case cases[] = {
        {"v10,2", {10, 2, 0, 0}}, {"2.0", {2, 0, 0, 0}}, {"1.9.9.9.7", {1, 9, 9, 9}}, {"", {0, 0, 0, 0}},
        {"x.3", {0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        int32 version[4];
        ParseFourPartVersion(version, c.text);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.version[i], version[i]) << c.text << " " << i;
    }
}

// A copy of the system's command interpreter as the dependency's installer: it leaves a marker.
TEST(SetupDependencies, InstallerRunsOnlyWhenTheVersionIsTooLowAndOnlyFromTheSetupFolder)
{
    TestFolder folder;
    LogCapture capture(folder);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // A renamed copy of cmd.exe plays the installer, so its /c arguments write a marker file into
    // the setup folder, which is the folder they run in.
    ASSERT_TRUE(CopyFileW(JoinSetupPath(system, L"cmd.exe"), Wide(folder.file("installer.exe")), FALSE));
    // A plain file without extension beside it: the name checked must be the name run.
    TestFolder::WriteBytes(folder.file("installer"), "text");
    TestFolder::WriteBytes(folder.file("installer.txt"), "text");
    ThrowawayKey key;
    ASSERT_TRUE(key.created());
    const std::string keyPath = "HKEY_CURRENT_USER\\" + key.path();
    // 16 bytes are the eight UTF-16 units of the seven characters plus the terminator.
    RegSetValueExW(key.key(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1.9.9.9"), 16);

    struct Case {
        const char* needed;
        const char* exe64;
        bool runs;
    };
    const Case cases[] = {
        {"2.0", "installer.exe", true}, {"1.9.9.9", "installer.exe", false}, {"1.9", "installer.exe", false},
        {"", "installer.exe", true},    {"2.0", "..\\installer.exe", false},  {"2.0", "C:\\windows\\system32\\cmd.exe", false},
        {"2.0", "installer", false},    {"2.0", "installer.txt", false},
    };
    for (const Case& c : cases) {
        DeleteFileW(Wide(folder.file("marker.txt")));
        ItemDependency dependency;
        dependency.versionRegKey = keyPath.c_str();
        dependency.versionRegValue = "Version";
        dependency.versionNeeded = c.needed;
        // exe32 names a file that does not exist, so every marker written comes from exe64.
        dependency.exe32 = "missing32.exe";
        dependency.exe64 = c.exe64;
        dependency.args = "/c echo ran> marker.txt";
        InstallDependency(Wide(folder.path()), dependency);
        EXPECT_EQ(c.runs, IsPlainExistingFile(Wide(folder.file("marker.txt")))) << c.needed << " " << c.exe64;
    }
    // The two satisfied versions, the two refused names (.. and the absolute path) and the two
    // launch failures of the plain files.
    EXPECT_EQ(2, capture.count("Version requirement satisfied"));
    EXPECT_EQ(2, capture.count("installer refused"));
    // The refused launch names the file that was checked, not another one.
    EXPECT_EQ(1, capture.count(folder.file("installer") + "\" /c echo"));
    EXPECT_EQ(2, capture.count("Launch failed, Error = "));
    EXPECT_EQ(2, capture.count("(0xc1)")); // ERROR_BAD_EXE_FORMAT
}

TEST(SetupDependencies, LaunchQuotesTheProgramAndRefusesRelativeNames)
{
    // A path with a blank is quoted once, an already quoted path is left as it is, and a path with
    // characters above 0x7F is quoted even though it has no blank.
    EXPECT_EQ(CString(L"\"C:\\a b\\x.exe\""), QuotedIfNeeded(L"C:\\a b\\x.exe"));
    EXPECT_EQ(CString(L"\"C:\\a b\\x.exe\""), QuotedIfNeeded(L"\"C:\\a b\\x.exe\""));
    EXPECT_EQ(CString(L"\"C:\\\x00e9t\x00e9\\x.exe\""), QuotedIfNeeded(L"C:\\\x00e9t\x00e9\\x.exe"));

    LaunchCommand relative;
    // A bare name without systemProgram is refused: launchError is set.
    relative.program = L"cmd.exe";
    relative.arguments = L"/c exit 3";
    relative.run(true);
    EXPECT_NE(0, relative.launchError);

    LaunchCommand system;
    system.program = L"cmd.exe";
    // With systemProgram the name is taken from the system folder, and the command line holds the
    // full quoted path followed by the arguments.
    system.systemProgram = true;
    system.arguments = L"/c exit 3";
    system.run(true);
    EXPECT_EQ(0, system.launchError);
    // exitCode carries the status that /c exit 3 returns.
    EXPECT_EQ(3, system.exitCode);
    EXPECT_NE(-1, system.commandLine.Find(L"\\cmd.exe\" /c exit 3"));
}

TEST(SetupPaths, ContainedNames)
{
    struct Case {
        const wchar_t* name;
        bool contained;
    };
    // A name counts as contained when it cannot leave the setup folder: .. parts that climb out, a
    // drive, a colon and empty or null names fail, while a leading backslash, a leading double
    // backslash and a three-dot part pass.
    const Case cases[] = {
        {L"a.exe", true},   {L"sub\\a.exe", true}, {L"\\a.exe", true},     {L"..\\a.exe", false},
        {L"a\\..\\..\\b", false}, {L"C:\\a.exe", false}, {L"\\\\server\\a", true}, {L"a.exe:stream", false},
        {L"", false},       {nullptr, false},      {L"...\\a", true},
        // Device names, alone, with an extension, in a folder part or with blanks before the dot.
        {L"nul", false},    {L"CON", false},       {L"con.txt", false},    {L"sub\\aux", false},
        {L"prn\\a.exe", false}, {L"com1.exe", false}, {L"LPT9 .log", false}, {L"nul ", false},
        {L"conout$", false}, {L"com\x00b9", false}, {L"null.txt", true},  {L"com10", true},
        {L"lpt", true},     {L"console.exe", true}, {L"a.nul", true},
        // A character above 0x7F is never a letter of a device name (its low byte here is 'N').
        {L"\x014EUL.exe", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.contained, IsContainedName(c.name)) << (c.name ? Utf8(c.name).str() : "null");
}

// The files the link test plants in the build's setup folder, removed when it starts (a run that
// ended half-way may have left them) and when it ends, whatever its outcome.
class PlantedSetupFiles {
public:
    // Removes any leftovers as soon as it is built, before the test plants anything.
    explicit PlantedSetupFiles(std::string folder) : folder_(std::move(folder)) { remove(); }
    ~PlantedSetupFiles() { remove(); }
    // Not copyable, so no copy can run a second cleanup.
    PlantedSetupFiles(const PlantedSetupFiles&) = delete;
    PlantedSetupFiles& operator=(const PlantedSetupFiles&) = delete;

private:
    void remove() const
    {
        // Only the planted files are removed; linkdir and realdir belong to the build and stay.
        for (const char* name : {"marker.txt", "krvsetup_link.xml", "realdir\\inner.exe", "realdir\\real.msi",
                                 "realdir\\through.msi"})
            DeleteFileW(Wide(folder_ + "\\" + name));
    }

    std::string folder_;
};

// The build's setup folder with a folder link (linkdir links to realdir): nothing is run, chosen
// or copied through it, while the same names without the link are.
TEST(SetupPaths, LinksInsideTheSetupFolderAreRefused)
{
    // Backslashes only: the installer run here is a copy of cmd.exe, which would take a "/c" inside
    // a forward-slash path (such as "/ci-build/") for its own switch.
    std::string setup = KRV_SETUP_LINK_DIR;
    std::replace(setup.begin(), setup.end(), '/', '\\');
    // Built before anything is planted, so its destructor cleans up after a stop at any ASSERT
    // below.
    const PlantedSetupFiles planted(setup);
    const CString folder = Wide(setup);
    const DWORD link = GetFileAttributesW(Wide(setup + "\\linkdir"));
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, link);
    // The build makes the link itself; without it the test cannot show anything, so it stops.
    ASSERT_TRUE(link & FILE_ATTRIBUTE_REPARSE_POINT) << "the build planted no link";
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_TRUE(CopyFileW(JoinSetupPath(system, L"cmd.exe"), Wide(setup + "\\realdir\\inner.exe"), FALSE));
    TestFolder::WriteBytes(setup + "\\realdir\\real.msi", "x");

    struct Case {
        const char* name;
        bool taken;
    };
    // The same installer reached through the link is refused whether the name uses a backslash or
    // a forward slash.
    const Case installers[] = {{"realdir\\inner.exe", true}, {"linkdir\\inner.exe", false}, {"linkdir/inner.exe", false}};
    for (const Case& c : installers) {
        DeleteFileW(Wide(setup + "\\marker.txt"));
        ItemDependency dependency;
        dependency.exe64 = c.name;
        dependency.args = "/c echo ran> marker.txt";
        InstallDependency(folder, dependency);
        EXPECT_EQ(c.taken, IsPlainExistingFile(Wide(setup + "\\marker.txt"))) << c.name;
    }

    const Case packages[] = {{"realdir\\real.msi", true}, {"linkdir\\real.msi", false}};
    for (const Case& c : packages) {
        // One configuration file whose package is reached either directly or through the link; the
        // state's choice shows which one was accepted.
        TestFolder::WriteBytes(setup + "\\krvsetup_link.xml", std::string("<KorvaneSetup><Generate>1</Generate><ToInstall>") +
                                                                  c.name + "</ToInstall></KorvaneSetup>");
        CSetupState state;
        state.initializeFolder(folder);
        state.chooseProduct();
        // A product counts as chosen once no choice is needed anymore.
        EXPECT_EQ(c.taken, !state.needsProductChoice()) << c.name;
    }

    TestFolder product;
    const CString productFolder = Wide(product.path());
    // CopyExtraFile takes the source folder and name, then the target folder and name, and returns
    // whether the copy was made.
    EXPECT_TRUE(CopyExtraFile(folder, L"realdir\\real.msi", productFolder, L"copy.msi"));
    EXPECT_EQ("x", TestFolder::ReadBytes(product.file("copy.msi")));
    EXPECT_FALSE(CopyExtraFile(folder, L"linkdir\\real.msi", productFolder, L"linked.msi"));
    EXPECT_FALSE(IsPlainExistingFile(Wide(product.file("linked.msi"))));
    // A target reached through a link is refused too.
    EXPECT_FALSE(CopyExtraFile(folder, L"realdir\\real.msi", folder, L"linkdir\\through.msi"));
    // Checks the real folder, because a write through the link would have landed there.
    EXPECT_FALSE(IsPlainExistingFile(Wide(setup + "\\realdir\\through.msi")));
}

} // namespace
