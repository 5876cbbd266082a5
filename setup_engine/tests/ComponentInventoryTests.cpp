/*
 * Tests the component inventory that becomes a bill of materials. They cover the text forms of
 * versions and package URLs, how a program path becomes a subpath, the parent tree in the text
 * listing and in CycloneDX JSON, copying one inventory into another, unique bom-ref values, the
 * nesting limit, size-aware record copies, and the cryptography and compiler components.
 * Inventories are built with addComponent, whose second argument is the parent index, and are read
 * back through component(), header() and the writers. On builds other than Windows the JSON is
 * also checked against the CycloneDX 1.5 schema by a Python script.
 */
#include "ComponentInventory.h"
#include "CryptoComponent.h"
#include "JsonDocument.h"

#ifdef _WIN32
#include <cryptopp/cryptlib.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A record with only name and bomRef set; every other field is zero-initialised.
SbomComponent Fields(const char* name, const char* bomRef = nullptr)
{
    SbomComponent fields{};
    fields.name = name;
    fields.bomRef = bomRef;
    return fields;
}

// Every text between "bom-ref": " and the next quote.
std::multiset<std::string> BomRefs(const std::string& json)
{
    std::multiset<std::string> refs;
    const std::string key = "\"bom-ref\": \"";
    // Each search restarts one byte past the last match, and a reference without a closing quote
    // would take the rest of the text.
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const size_t start = at + key.size();
        refs.insert(json.substr(start, json.find('"', start) - start));
    }
    return refs;
}

TEST(ComponentInventory, VersionAndPackageUrlTexts)
{
    struct Case {
        SbomVersion version;
        const char* text;
    };
    // The expected texts show that zero parts are not printed, whether inside the version or at
    // its end, and that a record whose last field is 0 prints as a single space.
    const Case cases[] = {
        {{19, 41, 0, 34120, 1}, "19.41.34120"},
        {{8, 9, 0, 0, 1}, "8.9"},
        {{7, 2501, 8830, 2, 1}, "7.2501.8830.2"},
        {{1, 2, 3, 4, 0}, " "},
    };
    for (const Case& c : cases) {
        DString out;
        EXPECT_STREQ(c.text, c.version.format(out));
    }

    PackageUrl url;
    // The space in the namespace must come out percent-encoded as %20.
    url.nameSpace = "kor vane";
    url.name = "korvane";
    url.version = {7, 2501, 8830, 0, 1};
    url.subpath = "bin/krvpdfcfg.exe";
    // Qualifiers are appended as name and then value; they come out as name=value pairs joined by
    // & after the ?, with the subpath after #.
    url.qualifiers.append("arch");
    url.qualifiers.append("x64");
    url.qualifiers.append("os");
    url.qualifiers.append("windows");
    DString purl;
    url.format(purl);
    EXPECT_STREQ("pkg:generic/kor%20vane/korvane@7.2501.8830?arch=x64&os=windows#bin/krvpdfcfg.exe", purl.str());
}

TEST(ComponentInventory, ProgramSubpathNamesTheViewersParent)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* subpath;
    };
    // The subpath is normally the parent folder's name and the file name joined by a forward
    // slash. For a file in a viewers folder, the folder above is kept too. An empty path gives
    // just the slash.
    const Case cases[] = {
        {"C:\\Program Files\\Korvane\\bin\\krvpdfcfg.exe", "krvpdfcfg.exe", "bin/krvpdfcfg.exe"},
        {"C:\\Korvane\\Acrobat\\viewers\\krvhitlume.api", "krvhitlume.api", "Acrobat/viewers/krvhitlume.api"},
        {"", "", "/"},
    };
    for (const Case& c : cases) {
        DString fileName;
        DString subpath;
        SplitProgramPath(c.path, fileName, subpath);
        EXPECT_STREQ(c.fileName, fileName.str()) << c.path;
        EXPECT_STREQ(c.subpath, subpath.str()) << c.path;
    }
}

TEST(ComponentInventory, TreeOrderInJsonAndInTheTextListing)
{
    CComponentInventory inventory;
    SbomComponent program = Fields("program");
    program.type = "application";
    program.version = {7, 2501, 8830, 0, 1};
    program.supplierName = "Korvane Corp.";
    program.supplierUrl = "https://www.korvane.com";
    program.licenseName = "Korvane License";
    // -1 makes a top-level component. The later calls give parent 0, then 3 (equal to the count,
    // so top level), then 2, which is the newer child.
    inventory.addComponent(program, -1);
    inventory.addComponent(Fields("older child"), 0);
    inventory.addComponent(Fields("newer child"), 0);
    inventory.addComponent(Fields("second top"), 3); // 3 is the count: top level
    inventory.addComponent(Fields("grandchild"), 2);
    EXPECT_EQ(5, inventory.count());
    EXPECT_EQ(5, inventory.header().count);
    EXPECT_EQ(inventory.firstTopLevel(), inventory.header().first);
    EXPECT_EQ(-1, inventory.component(3)->parentIndex);

    DString text;
    inventory.writeText(text);
    // The listing follows index order, with four spaces of indent per nesting level and the parent
    // index shown for nested components.
    EXPECT_STREQ("[0] program (application) 7.2501.8830 Supplier: Korvane Corp. (https://www.korvane.com) "
                 "License: Korvane License  ()\n"
                 "    [1] older child   Supplier:  () License:   () parent: 0\n"
                 "    [2] newer child   Supplier:  () License:   () parent: 0\n"
                 "[3] second top   Supplier:  () License:   ()\n"
                 "        [4] grandchild   Supplier:  () License:   () parent: 2\n",
                 text.str());

    DString json;
    inventory.writeCycloneDx(json);
    const std::string out = json.str();
    const size_t newer = out.find("newer child");
    const size_t older = out.find("older child");
    const size_t second = out.find("second top");
    ASSERT_NE(std::string::npos, newer);
    // In the JSON a later-added sibling is written before an earlier one, while top-level
    // components keep their order, and the grandchild follows its own parent.
    EXPECT_LT(newer, older);
    EXPECT_LT(older, second);
    EXPECT_LT(out.find("\"metadata\""), out.find("\"name\": \"program\""));
    EXPECT_LT(newer, out.find("grandchild"));
    // A component without a version gets no version field rather than the one-space text.
    EXPECT_EQ(std::string::npos, out.find("\"version\": \" \""));
}

TEST(ComponentInventory, EmptyInventoryHasNoNoticeAndNoListing)
{
    SbomInventoryHeader empty{};
    empty.structSize = sizeof empty;
    DString text("kept");
    // For an empty inventory, formats 0 and 2 leave the output as it was. Format 1, the JSON,
    // still writes a components list but no annotations.
    WriteComponentInventory(text, empty, 0);
    EXPECT_STREQ("kept", text.str());
    DString json;
    WriteComponentInventory(json, empty, 1);
    EXPECT_EQ(std::string::npos, std::string(json.str()).find("annotations"));
    EXPECT_NE(std::string::npos, std::string(json.str()).find("\"components\""));
    DString other("kept");
    WriteComponentInventory(other, empty, 2);
    EXPECT_STREQ("kept", other.str());
}

TEST(ComponentInventory, CopyKeepsTheTreeAndAttachesTheFirstComponent)
{
    CComponentInventory source;
    source.addComponent(Fields("root"), -1);
    source.addComponent(Fields("child"), 0);
    source.addComponent(Fields("other top"), -1);

    CComponentInventory target;
    target.addComponent(Fields("host"), -1);
    // Attach point 0 puts the source's first top-level component under the host and shifts every
    // index by the target's count, 1. The source's other top-level component stays at top level.
    target.copyFrom(source.header(), 0);
    ASSERT_EQ(4, target.count());
    EXPECT_EQ(0, target.component(1)->parentIndex); // root under host
    EXPECT_EQ(1, target.component(2)->parentIndex); // child under root
    EXPECT_EQ(-1, target.component(3)->parentIndex);
    // The host's firstChild link now points at the copied root.
    EXPECT_STREQ("root", target.component(0)->firstChild->name);
    EXPECT_NE(source.component(0)->name, target.component(1)->name); // texts live in the target's arena
}

TEST(ComponentInventory, BomReferencesAreUnique)
{
    CComponentInventory inventory;
    // Two components are given the same "ref", so the second becomes "ref-2". Component x has none
    // of its own and ends with "x-2-2", clear of the given "x-2".
    inventory.addComponent(Fields("a", "ref"), -1);
    inventory.addComponent(Fields("b", "ref"), -1);
    inventory.addComponent(Fields("x"), -1);
    inventory.addComponent(Fields("x-2", "x-2"), -1);
    // Generated references must not repeat given ones, and must not repeat each other.
    inventory.addAnnotation(inventory.component(2), "Org", nullptr, "note");
    inventory.addAnnotation(inventory.component(2), "Org", nullptr, "again");
    EXPECT_STREQ("ref", inventory.component(0)->bomRef);
    EXPECT_STREQ("ref-2", inventory.component(1)->bomRef);
    EXPECT_STREQ("x-2-2", inventory.component(2)->bomRef);
    // Both annotations use the subject's single reference as their subject.
    EXPECT_STREQ(inventory.component(2)->bomRef, inventory.annotation(1)->subject);

    DString json;
    inventory.writeCycloneDx(json);
    const std::multiset<std::string> refs = BomRefs(json.str());
    // There are four bom-ref texts, one per component, and the set of them is as large as the
    // multiset, so none repeats.
    EXPECT_EQ(4u, refs.size());
    EXPECT_EQ(refs.size(), std::set<std::string>(refs.begin(), refs.end()).size());
}

// A program component and, beside it, a chain of components nested as deep as allowed.
void AddDeepestChain(CComponentInventory& inventory)
{
    inventory.addComponent(Fields("program"), -1);
    int parent = -1;
    for (int i = 0; i <= kMaxComponentNesting; ++i) {
        const SbomComponent* added = inventory.addComponent(Fields("level"), parent);
        ASSERT_NE(nullptr, added) << i;
        parent = added->index;
    }
}

TEST(ComponentInventory, NestingDeeperThanTheLimitIsRefused)
{
    CComponentInventory inventory;
    AddDeepestChain(inventory);
    const int count = inventory.count();
    // A component under the deepest one would pass the limit, so the call gives nullptr and the
    // count does not change.
    EXPECT_EQ(nullptr, inventory.addComponent(Fields("too deep"), count - 1));
    EXPECT_EQ(count, inventory.count());
    DString json;
    ASSERT_TRUE(inventory.writeCycloneDx(json));
    // No null appears, and every level is written as a named component.
    EXPECT_EQ(std::string::npos, std::string(json.str()).find("null"));
    int levels = 0;
    for (size_t at = std::string(json.str()).find("\"level\""); at != std::string::npos;
         at = std::string(json.str()).find("\"level\"", at + 1))
        ++levels;
    EXPECT_EQ(kMaxComponentNesting + 1, levels);

    // An outside inventory read through its header: at the limit it is copied, one level deeper
    // (also through the attach point) or 100,000 levels deep it is refused whole.
    const int depths[] = {kMaxComponentNesting + 1, kMaxComponentNesting + 2, 100000};
    for (int depth : depths) {
        // Each record's parent is the record before it, so depth records form one chain depth
        // levels deep; structSize gives the reader the records' size.
        std::vector<SbomComponent> records(static_cast<size_t>(depth), Fields("n"));
        std::vector<SbomComponent*> pointers;
        for (int i = 0; i < depth; ++i) {
            records[static_cast<size_t>(i)].structSize = sizeof(SbomComponent);
            records[static_cast<size_t>(i)].index = i;
            records[static_cast<size_t>(i)].parentIndex = i - 1;
            pointers.push_back(&records[static_cast<size_t>(i)]);
        }
        SbomInventoryHeader source{};
        source.structSize = sizeof source;
        source.components = pointers.data();
        source.count = depth;
        const bool fits = depth <= kMaxComponentNesting + 1;
        CComponentInventory target;
        target.addComponent(Fields("host"), -1);
        // With attach point -1 the chain is copied whole or not at all: depth + 1 components with
        // the host, or the host alone.
        EXPECT_EQ(fits, target.copyFrom(source, -1)) << depth;
        EXPECT_EQ(fits ? depth + 1 : 1, target.count()) << depth;
        CComponentInventory attached;
        attached.addComponent(Fields("host"), -1);
        EXPECT_FALSE(attached.copyFrom(source, 0)) << depth; // the host adds one level
        EXPECT_EQ(1, attached.count());
        DString out("kept");
        // Writing the outside header directly is refused in the same cases, and a refused write
        // leaves the output untouched.
        EXPECT_EQ(fits, WriteComponentInventory(out, source, 1)) << depth;
        if (!fits)
            EXPECT_STREQ("kept", out.str());
    }
}

TEST(ComponentInventory, CopySizedRecordTakesTheSmallerSize)
{
    struct Small {
        int32 size;
        int32 a;
    };
    struct Large {
        int32 size;
        int32 a;
        int32 b;
    };
    Large large = {sizeof(Large), 1, 2};
    Small small = {sizeof(Small), 9};
    // Copying a larger record into a smaller one fills only the smaller one's field a; its size
    // field stays 8.
    CopySizedRecord(&small, &large, sizeof(Large));
    EXPECT_EQ(static_cast<int32>(sizeof(Small)), small.size);
    EXPECT_EQ(1, small.a);
    Large target = {0, 7, 7};
    Small from = {sizeof(Small), 5};
    // Copying a smaller record into a larger one changes only a, the field both have, and b keeps
    // 7.
    CopySizedRecord(&target, &from, sizeof(Large));
    EXPECT_EQ(0, target.size); // its own size field is kept
    EXPECT_EQ(5, target.a);
    EXPECT_EQ(7, target.b);
}

TEST(CryptoComponentNote, ModulesPackageUrlAndComponent)
{
    int modules = 0;
    // The modules form a singly linked list of 13 nodes; the first is named sha.cpp, with length
    // 7.
    for (const CryptoModuleNode* node = FirstCryptoModule(); node; node = node->next)
        ++modules;
    EXPECT_EQ(13, modules);
    ASSERT_NE(nullptr, FirstCryptoModule());
    EXPECT_STREQ("sha.cpp", FirstCryptoModule()->name);
    EXPECT_EQ(7, FirstCryptoModule()->length);

    CComponentInventory inventory;
    // Parent index 5 on an empty inventory leaves the component at top level.
    const SbomComponent* crypto = AddCryptoComponent(inventory, 5);
    EXPECT_EQ(-1, crypto->parentIndex);
    const std::string description = crypto->description;
    EXPECT_NE(std::string::npos, description.find("modules: sha.cpp, rdtables.cpp, queue.cpp"));
    // The description lists the modules in list order, separated by commas, and ends exactly with
    // allocate.cpp.
    EXPECT_EQ(description.size() - std::strlen("allocate.cpp"), description.rfind("allocate.cpp"));
#ifdef _WIN32
    // The version of the library that is linked in, as the library itself reports it.
    const int linked = CryptoPP::LibraryVersion();
    EXPECT_TRUE(crypto->version.hasVersion);
    // LibraryVersion gives one number with one digit per part after the major: 890 gives 8, 9 and
    // 0, and the tag @CRYPTOPP_8_9_0.
    EXPECT_EQ(linked / 100, crypto->version.major);
    EXPECT_EQ(linked / 10 % 10, crypto->version.minor);
    EXPECT_EQ(linked % 10, crypto->version.third);
    const std::string tag = "@CRYPTOPP_" + std::to_string(linked / 100) + "_" + std::to_string(linked / 10 % 10) +
                            "_" + std::to_string(linked % 10);
    EXPECT_EQ("pkg:github/weidai11/cryptopp" + tag, std::string(crypto->purl));
#else
    // A build without the library knows no version of it.
    EXPECT_FALSE(crypto->version.hasVersion);
    EXPECT_STREQ("pkg:github/weidai11/cryptopp", crypto->purl);
#endif
    EXPECT_STREQ("BSL-1.0", crypto->licenseId);

    GithubPackageUrl url;
    url.owner = "SomeOwner";
    url.repository = "Repo";
    url.major = 8;
    url.minor = 9;
    // Owner and repository are lower-cased. The last argument is the least number of parts, so 3
    // pads with .0, while a nonzero third part is printed even when only 2 are asked for.
    EXPECT_STREQ("pkg:github/someowner/repo@V8.9", url.formatWithTag("V", ".", 2));
    EXPECT_STREQ("pkg:github/someowner/repo@V8.9.0", url.formatWithTag("V", ".", 3));
    url.third = 1;
    EXPECT_STREQ("pkg:github/someowner/repo@V8.9.1", url.formatWithTag("V", ".", 2));
    // format with a one-space argument leaves the version out.
    EXPECT_STREQ("pkg:github/someowner/repo", url.format(" "));
}

#ifdef _WIN32
// The threads library is listed under the compiler's run-time with no licence of the compiler's.
TEST(ComponentInventory, CompilerRunTimeAndItsThreadsLibrary)
{
    CComponentInventory inventory;
    // One call adds the compiler component and a child for the threads library, so two components.
    const SbomComponent* compiler = inventory.addCompilerComponent();
    ASSERT_EQ(2, inventory.count());
    EXPECT_EQ(std::string::npos, std::string(compiler->description).find("winpthreads"));
    const SbomComponent* threads = inventory.component(1);
    EXPECT_STREQ("winpthreads", threads->name);
    EXPECT_EQ(compiler->index, threads->parentIndex);
    EXPECT_TRUE(threads->version.hasVersion);
    // The child's licence texts are empty strings, not null.
    EXPECT_STREQ("", threads->licenseId);
    EXPECT_STREQ("", threads->licenseName);
    EXPECT_STREQ("", threads->licenseUrl);
}
#endif

#ifndef _WIN32
// The written documents against the published CycloneDX 1.5 schema (python3-jsonschema): true when
// all are valid.
bool ValidateAgainstTheSchema(const std::vector<const DString*>& documents, std::string& message)
{
    // KRV_SOURCE_DIR is joined to the literal by the compiler, so the script path is fixed when
    // the test is built.
    std::string command = "/usr/bin/python3 " KRV_SOURCE_DIR "/setup_engine/tests/data/cyclonedx-1.5/validate_bom.py";
    for (size_t i = 0; i < documents.size(); ++i) {
        // Each document goes to its own temporary file, so one run of the script checks them all.
        const std::string path = ::testing::TempDir() + "inventory-bom-" + std::to_string(i) + ".json";
        std::ofstream file(path, std::ios::binary);
        file << documents[i]->str();
        command += " " + path;
    }
    // Standard error is merged into the pipe so the script's messages reach message; success is a
    // zero exit status from pclose.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return false;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        message += buffer;
    return pclose(pipe) == 0;
}

TEST(ComponentInventory, BillOfMaterialsValidatesAgainstCycloneDx15)
{
    CComponentInventory inventory;
    inventory.addProgramComponent("Options program", reinterpret_cast<const void*>(&ValidateAgainstTheSchema),
                                  "tests");
    inventory.addCompilerComponent();
    AddCryptoComponent(inventory, 0);
    // The quote, tab, control byte, newline and backslash exercise JSON escaping; the repeated
    // "ref" and the empty name exercise reference generation and blank names.
    SbomComponent odd = Fields("odd \"quoted\"\tname\x01", "ref");
    odd.description = "line one\nline two \\ back";
    odd.licenseId = "MIT";
    odd.licenseName = "MIT License";
    odd.cpe = "cpe:2.3:a:example:odd:1.0:*:*:*:*:*:*:*";
    inventory.addComponent(odd, 0);
    inventory.addComponent(Fields("no licence", "ref"), 3);
    inventory.addComponent(Fields(""), -1);
    inventory.annotate("checked", "Korvane Corp.");

    DString json;
    WriteComponentInventory(json, inventory.header(), 1);
    // The written document carries a serial number in urn:uuid form.
    EXPECT_NE(std::string::npos, std::string(json.str()).find("\"serialNumber\": \"urn:uuid:"));
    CComponentInventory empty;
    DString emptyJson;
    empty.writeCycloneDx(emptyJson);
    CComponentInventory deep;
    AddDeepestChain(deep);
    DString deepJson;
    deep.writeCycloneDx(deepJson);
    std::string message;
    EXPECT_TRUE(ValidateAgainstTheSchema({&json, &emptyJson, &deepJson}, message))
        << message << json.str() << emptyJson.str() << deepJson.str();

    // The check itself refuses a document the schema does not allow.
    DString broken(json);
    // Turning the library type into compiler yields a document the check must refuse, which shows
    // that the check can fail.
    broken.replaceAll("\"library\"", "\"compiler\"");
    message.clear();
    EXPECT_FALSE(ValidateAgainstTheSchema({&broken}, message));
}
#endif

} // namespace
