/*
 * Tests how installed Adobe viewers are found, against registry entries and folders that
 * ViewerInstallation writes from ViewerProduct descriptions. Each test adds products, then builds
 * AdobeProductList, CPdfAssociation or CFileAssociation2, or calls ListAcrobatProducts, and
 * compares the fields, log lines or text that come back. The Product helper names every folder
 * after product and version under one TestFolder root, so expected paths are rebuilt from the same
 * description.
 */
#include "AdobeProducts.h"
#include "FileAssociation.h"
#include "LogCapture.h"
#include "TestFolder.h"
#include "ViewerInstallation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// The folder is root, a backslash, then product and version joined by a space; for example, root
// C:\t with "Acrobat Reader" and "DC" gives C:\t\Acrobat Reader DC. Fields not set here keep
// ViewerProduct's defaults.
ViewerProduct Product(const std::string& root, const char* product, const char* version, const char* program,
                      REGSAM view, bool is64Bit)
{
    ViewerProduct p;
    p.product = product;
    p.version = version;
    p.folder = root + "\\" + product + " " + version;
    p.program = program;
    p.view = view;
    p.is64Bit = is64Bit;
    return p;
}

// Five products go in but only four come back, because the leftover 10.0 entry has no InstallPath
// value and is dropped. The 64-bit view entries come before the 32-bit ones, in the order of the
// expected table.
TEST(ViewerProductDiscovery, FindsInstalledVersionsInBothViews)
{
    TestFolder root;
    TestFolder logFolder;
    ViewerInstallation installation;
    const ViewerProduct readerDC = Product(root.path(), "Acrobat Reader", "DC", "AcroRd64.exe", KEY_WOW64_64KEY, true);
    ViewerProduct leftover = Product(root.path(), "Acrobat Reader", "10.0", "", KEY_WOW64_64KEY, true);
    leftover.installPathValue = false;
    const ViewerProduct acrobatDC = Product(root.path(), "Adobe Acrobat", "DC", "", KEY_WOW64_64KEY, true);
    ViewerProduct reader11 = Product(root.path(), "Acrobat Reader", "11.0", "AcroRd32.exe", KEY_WOW64_32KEY, false);
    reader11.disableMaintenance = true;
    const ViewerProduct acrobat2017 = Product(root.path(), "Adobe Acrobat", "2017", "Acrobat.exe", KEY_WOW64_32KEY, false);
    for (const ViewerProduct* p : std::initializer_list<const ViewerProduct*>{&readerDC, &leftover, &acrobatDC, &reader11, &acrobat2017})
        installation.add(*p);

    LogCapture log(logFolder);
    AdobeProductList products;
    ASSERT_EQ(products.count(), 4);
    // Display names end in a space after the version. Adobe Acrobat DC has an empty program name,
    // so it is listed, yet IsInstalled gives false.
    const struct {
        const ViewerProduct* product;
        const char* displayName;
        bool isReader;
        bool installed;
    } expected[] = {
        {&readerDC, "Acrobat Reader DC ", true, true},
        {&acrobatDC, "Adobe Acrobat DC ", false, false}, // no viewer program
        {&reader11, "Acrobat Reader 11.0 ", true, true},
        {&acrobat2017, "Adobe Acrobat 2017 ", false, true},
    };
    for (int i = 0; i < 4; ++i) {
        const AdobeProductInfo& info = products.item(i);
        const ViewerProduct& p = *expected[i].product;
        EXPECT_STREQ(info.displayName, expected[i].displayName);
        EXPECT_EQ(info.version, p.version);
        EXPECT_EQ(info.isReader, expected[i].isReader) << info.displayName;
        EXPECT_EQ(std::string(info.installPathKey),
                  "HKEY_LOCAL_MACHINE\\Software\\Adobe\\" + p.product + "\\" + p.version + "\\InstallPath");
        EXPECT_EQ(std::string(info.policyKey),
                  "HKEY_LOCAL_MACHINE\\Software\\Policies\\Adobe\\" + p.product + "\\" + p.version + "\\FeatureLockDown");
        EXPECT_EQ(info.installPath, p.folder);
        EXPECT_EQ(info.is64Bit, p.is64Bit) << info.displayName;
        EXPECT_EQ(info.disableMaintenance, p.disableMaintenance) << info.displayName;
        EXPECT_EQ(info.registryView, static_cast<int>(p.view)) << info.displayName;
        EXPECT_EQ(info.IsInstalled(), expected[i].installed) << info.displayName;
        DString path;
        // ReadInstallPath reads the folder back through the item's own key and view, and it
        // succeeds even for the item that is not installed.
        EXPECT_TRUE(info.ReadInstallPath(path));
        EXPECT_EQ(path.str(), p.folder);
    }
    EXPECT_TRUE(products.has64BitProduct);
    EXPECT_TRUE(products.has32BitProduct); // from Acrobat 2017; Reader 11.0 is under DisableMaintenance
    // Each bitness found is logged once with its folder, and Reader 11.0 under DisableMaintenance
    // is not logged at all.
    EXPECT_EQ(log.count("64-bit Acrobat found in: " + readerDC.folder), 1);
    EXPECT_EQ(log.count("32-bit Acrobat found in: " + acrobat2017.folder), 1);
    EXPECT_EQ(log.count(reader11.folder), 0);

    // An index just below or just past the list returns an empty item: a blank version, not
    // version 10 or later, and not installed.
    for (int index : {-1, 4}) {
        EXPECT_STREQ(products.item(index).version, "");
        EXPECT_FALSE(products.item(index).isVersion10OrLater());
        EXPECT_FALSE(products.item(index).IsInstalled());
    }

    // HasPlugin looks for the file in the item's plug_ins subfolder, so writing it under Reader DC
    // changes only item 0 and not item 2.
    EXPECT_FALSE(products.item(0).HasPlugin("krvhitlume.api"));
    WriteFileBytes(readerDC.folder + "\\plug_ins\\krvhitlume.api", "x");
    EXPECT_TRUE(products.item(0).HasPlugin("krvhitlume.api"));
    EXPECT_FALSE(products.item(2).HasPlugin("krvhitlume.api"));
}

// A product under DisableMaintenance is still listed and keeps that flag, but it sets neither
// bitness flag.
TEST(ViewerProductDiscovery, ProductsUnderDisableMaintenanceSetNoBitnessFlag)
{
    TestFolder root;
    ViewerInstallation installation;
    ViewerProduct reader = Product(root.path(), "Acrobat Reader", "DC", "AcroRd64.exe", KEY_WOW64_64KEY, true);
    reader.disableMaintenance = true;
    installation.add(reader);
    AdobeProductList products;
    ASSERT_EQ(products.count(), 1);
    EXPECT_TRUE(products.item(0).disableMaintenance);
    EXPECT_FALSE(products.has64BitProduct);
    EXPECT_FALSE(products.has32BitProduct);
}

TEST(ViewerProductDiscovery, NoProductsGiveAnEmptyList)
{
    AdobeProductList products;
    EXPECT_EQ(products.count(), 0);
    EXPECT_FALSE(products.has32BitProduct || products.has64BitProduct);
}

// Only the 64-bit view is listed, so Acrobat 2017 is absent, while the leftover 9.0 entry that
// AdobeProductList drops appears here with an empty InstallPath. Each line ends in CR LF and gives
// the registry path without a root key.
TEST(ViewerProductListing, ListsEveryAcrobatVersionOfThe64BitView)
{
    TestFolder root;
    ViewerInstallation installation;
    const ViewerProduct reader = Product(root.path(), "Acrobat Reader", "DC", "AcroRd64.exe", KEY_WOW64_64KEY, true);
    ViewerProduct leftover = Product(root.path(), "Acrobat Reader", "9.0", "", KEY_WOW64_64KEY, true);
    leftover.installPathValue = false;
    installation.add(reader);
    installation.add(leftover);
    installation.add(Product(root.path(), "Adobe Acrobat", "2017", "Acrobat.exe", KEY_WOW64_32KEY, false));
    DString out;
    ListAcrobatProducts(out);
    EXPECT_EQ(std::string(out.str()),
              "Acrobat Reader version: 9.0 InstallPath: \"\" Registry: \"Software\\Adobe\\Acrobat Reader\\9.0\"\r\n"
              "Acrobat Reader version: DC InstallPath: \"" + reader.folder +
                  "\" Registry: \"Software\\Adobe\\Acrobat Reader\\DC\"\r\n");
}

// The products accumulate in one installation, and each pass associates .pdf with the newest
// program. Every product is added as DC, yet the association reports 11.0 and 64 bits. A program
// that is not Adobe has no Adobe display name, so its full path stands in, and
// GetAssociatedAdobeVersionBits gives 0.
TEST(PdfAssociation, ClassifiesTheInstalledViewer)
{
    TestFolder root;
    ViewerInstallation installation;
    const struct {
        const char* product;
        const char* program;
        bool isReader;
        bool isAcrobat;
        const char* displayName;
    } cases[] = {
        {"Other", "viewer.exe", false, false, nullptr}, // first: an Adobe answer is kept
        {"Acrobat Reader", "AcroRd64.exe", true, false, "Adobe Reader 11.0"},
        {"Adobe Acrobat", "Acrobat.exe", false, true, "Adobe Acrobat 11.0"},
    };
    for (const auto& c : cases) {
        const std::string program =
            installation.add(Product(root.path(), c.product, "DC", c.program, KEY_WOW64_64KEY, true));
        installation.associatePdf(program);
        CPdfAssociation association;
        EXPECT_EQ(association.found, 1) << program;
        EXPECT_STREQ(association.verb.str(), "open");
        EXPECT_EQ(association.executable.str(), program);
        EXPECT_EQ(association.program.str(), program);
        EXPECT_EQ(association.command.str(), "\"" + program + "\" \"%1\"");
        EXPECT_EQ(association.isReader, c.isReader) << program;
        EXPECT_EQ(association.isAcrobat, c.isAcrobat) << program;
        EXPECT_EQ(association.isAdobe, c.isReader || c.isAcrobat);
        EXPECT_TRUE(association.versionInfo.valid);
        EXPECT_EQ(association.versionInfo.major, 11);
        EXPECT_STREQ(association.versionText.str(), "11.0");
        EXPECT_EQ(association.bits, 64);
        const std::string displayName = c.displayName ? c.displayName : program;
        EXPECT_EQ(association.displayName.str(), displayName);
        EXPECT_EQ(association.description.str(), displayName + " (64-bit)");
        EXPECT_EQ(GetAssociatedAdobeVersionBits(), c.isReader || c.isAcrobat ? 64 : 0);
    }
}

// The arguments alone are 300 characters, so the command is longer than MAX_PATH, which is 260,
// and it must come back whole.
TEST(PdfAssociation, ReadsACommandOfMoreThan260CharactersWhole)
{
    TestFolder root;
    ViewerInstallation installation;
    const std::string program =
        installation.add(Product(root.path(), "Acrobat Reader", "DC", "AcroRd64.exe", KEY_WOW64_64KEY, true));
    const std::string arguments(300, 'a');
    installation.associatePdf(program, arguments);
    CFileAssociation2 association;
    association.Query("pdf");
    EXPECT_EQ(association.command.str(), "\"" + program + "\" \"%1\" " + arguments);
    EXPECT_EQ(association.executable.str(), program);
}

} // namespace
