/*
 * These tests cover the plugin's options record: its defaults, its registry key path, and its Read
 * and Write against a throwaway key under the current user. Read begins from defaults and then
 * accepts each stored value only when it has the expected registry type. Flags are taken from
 * REG_DWORD values, hit keys and the temp file from REG_SZ, and the server list from REG_MULTI_SZ
 * or REG_SZ. Write stores every value even after one fails, logging each failure and returning
 * false. Dump and YesNo are checked for the exact text they produce.
 */
#include "PluginOptions.h"

#include "DRegistryKey.h"
#include "LogCapture.h"
#include "TestFolder.h"
#include "TextCompare.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The ten value names Write stores. The type and failure tests loop over them to expect one
// registry type and one log line per name.
const char* const kValueNames[] = {
    "RequireLumivexQuery", "AllowWebHighlighting", "AllowHighlightingWithinDomain",
    "AllowCrossDomainHighlighting", "EnableLogging", "AllowedCrossDomainServers",
    "NextHitKey", "PrevHitKey", "InternetSecurityFlags", "XmlTempFile",
};

std::string KeyText(const PluginHitKey& key)
{
    DString out;
    key.Format(out);
    return out.str();
}

std::vector<std::wstring> Items(const DWStringList& list)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

std::string DefaultTempHitFile()
{
    DString path;
    GetTempHitFilePath(path);
    return path.str();
}

// UTF-16 bytes of text with its NUL, as a REG_SZ holds them.
std::string StringBytes(const std::wstring& text)
{
    // The explicit NUL is part of the data, matching how a REG_SZ stores its terminator. The byte
    // count assumes a 2-byte wchar_t, as on Windows.
    const std::wstring withNul = text + L'\0';
    return std::string(reinterpret_cast<const char*>(withNul.data()), withNul.size() * sizeof(wchar_t));
}

std::string DwordBytes(uint32 value)
{
    // Raw host-order bytes of the value, which on Windows are the little-endian layout a REG_DWORD
    // holds.
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The expected temp path is passed in because a record read from an existing but empty key ends
// with an empty temp file rather than the default path.
void ExpectDefaults(const KrvHitlumePluginOptions& options, const std::string& xmlTempFile)
{
    EXPECT_EQ(KeyText(options.NextHitKey), "Ctrl+Shift+Space");
    EXPECT_EQ(KeyText(options.PrevHitKey), "Ctrl+Shift+Backspace");
    EXPECT_TRUE(options.AllowWebHighlighting);
    EXPECT_TRUE(options.AllowHighlightingWithinDomain);
    EXPECT_FALSE(options.AllowCrossDomainHighlighting);
    EXPECT_EQ(options.AllowedCrossDomainServers.count(), 0);
    EXPECT_FALSE(options.EnableLogging);
    EXPECT_TRUE(options.RequireLumivexQuery);
    EXPECT_EQ(options.InternetSecurityFlags, 0u);
    EXPECT_EQ(std::string(options.XmlTempFile.str()), xmlTempFile);
}

TEST(PluginRegistryPath, JoinsThePluginFileUnlessOlderOrBlank)
{
    const struct {
        const char* file;
        const char* path;
    } cases[] = {
        {"krvhitlume.api", "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api"},
        {"other.api", "Software\\Korvane Corp.\\Korvane\\PlugIns\\other.api"},
        {"krvacro.api", "Software\\Korvane Corp.\\Korvane\\PlugIns"},
        {"KRVACRO.API", "Software\\Korvane Corp.\\Korvane\\PlugIns"},
        {" \t ", "Software\\Korvane Corp.\\Korvane\\PlugIns"},
        {nullptr, "Software\\Korvane Corp.\\Korvane\\PlugIns"},
    };
    for (const auto& c : cases) {
        // Starts the output with other text to show that GetPluginRegistryPath replaces the string
        // rather than appending. A blank or null file name, and one other file name matched
        // without regard to case, give only the parent folder path.
        DString path("left over");
        GetPluginRegistryPath(path, c.file);
        EXPECT_STREQ(path.str(), c.path) << (c.file ? c.file : "(null)");
    }
}

TEST(PluginOptionsRecord, UsesThePluginKeyUnlessTold)
{
    KrvHitlumePluginOptions options;
    EXPECT_STREQ(options.keyPath().str(), "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api");
    options.setKeyPath("Software\\KrvTest\\x");
    EXPECT_STREQ(options.keyPath().str(), "Software\\KrvTest\\x");
    // A blank path restores the default key path rather than storing the spaces.
    options.setKeyPath("  ");
    EXPECT_STREQ(options.keyPath().str(), "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api");
}

TEST(PluginOptionsRecord, StartsWithDefaults)
{
    KrvHitlumePluginOptions options;
    ExpectDefaults(options, DefaultTempHitFile());
    EXPECT_TRUE(EndsWith(options.XmlTempFile.str(), "\\~kvpdf.tmp"));
    // The defaults set Ctrl and Shift on both hit keys and never Alt.
    EXPECT_FALSE(options.NextHitKey.alt || options.PrevHitKey.alt);
}

TEST(PluginOptionsRecord, SetDefaultsResetsEveryFieldButAlt)
{
    KrvHitlumePluginOptions options;
    options.NextHitKey.Parse("Alt+q");
    options.PrevHitKey.Parse("Alt+w");
    options.AllowWebHighlighting = false;
    options.AllowHighlightingWithinDomain = false;
    options.AllowCrossDomainHighlighting = true;
    options.AllowedCrossDomainServers.append("server");
    options.EnableLogging = true;
    options.RequireLumivexQuery = false;
    options.InternetSecurityFlags = 0x3300;
    options.XmlTempFile = "c:\\x.tmp";
    // SetDefaults resets key codes, Ctrl and Shift but keeps each key's Alt flag. The test checks
    // that, then clears Alt so the shared default check can run.
    options.SetDefaults();
    EXPECT_EQ(KeyText(options.NextHitKey), "Ctrl+Shift+Alt+Space");
    EXPECT_EQ(KeyText(options.PrevHitKey), "Ctrl+Shift+Alt+Backspace");
    options.NextHitKey.alt = false;
    options.PrevHitKey.alt = false;
    ExpectDefaults(options, DefaultTempHitFile());
}

TEST(PluginOptionsRead, MissingKeyKeepsEveryDefault)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    KrvHitlumePluginOptions options;
    options.setKeyPath(scratch.path("missing").c_str());
    // These fields are changed before Read to show that Read restores defaults even when the key
    // cannot be opened.
    options.EnableLogging = true;
    options.XmlTempFile = "c:\\x.tmp";
    options.Read();
    ExpectDefaults(options, DefaultTempHitFile());
}

TEST(PluginOptionsRead, EmptyKeyKeepsDefaultsButEmptiesTheTempFile)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    KrvHitlumePluginOptions options;
    // The key exists but holds no values. Every field keeps its default except the temp file,
    // which Read leaves empty.
    options.setKeyPath(scratch.path().c_str());
    options.Read();
    ExpectDefaults(options, "");
}

// A record with every field away from its default.
KrvHitlumePluginOptions Changed(int variant)
{
    KrvHitlumePluginOptions options;
    // Variant 0 and variant 1 differ in hit keys, server names, flags (0x3380 against the full
    // 0xFFFFFFFF) and temp file (a path against empty). Each field is therefore checked at a
    // second value.
    options.NextHitKey.Parse(variant == 0 ? "Alt+b" : "Ctrl+Shift+Alt+7");
    options.PrevHitKey.Parse(variant == 0 ? "Backspace" : "Shift+Z");
    options.AllowWebHighlighting = false;
    options.AllowHighlightingWithinDomain = false;
    options.AllowCrossDomainHighlighting = true;
    options.AllowedCrossDomainServers.append("search.example.com");
    // Variant 0 has a server name containing a space, to test list storage. Variant 1 has one with
    // bytes above 0x7F, to test wide-string conversion.
    options.AllowedCrossDomainServers.append(variant == 0 ? "two words" : "s\xC3\xBC" "d.example");
    options.EnableLogging = true;
    options.RequireLumivexQuery = false;
    options.InternetSecurityFlags = variant == 0 ? 0x3380u : 0xFFFFFFFFu;
    options.XmlTempFile = variant == 0 ? "c:\\temp\\hits.tmp" : "";
    return options;
}

TEST(PluginOptionsWrite, EveryValueReadsBackAsWritten)
{
    for (int variant = 0; variant < 3; ++variant) {
        ThrowawayKey scratch;
        ASSERT_TRUE(scratch.created());
        // The third pass writes an untouched default record, so default values must also survive a
        // write and a read.
        KrvHitlumePluginOptions written = variant < 2 ? Changed(variant) : KrvHitlumePluginOptions();
        written.setKeyPath(scratch.path("options").c_str());
        ASSERT_TRUE(written.Write()) << variant;

        KrvHitlumePluginOptions read;
        // Reads from the path Write used, not from the scratch key again, so a key path changed by
        // Write would show up here.
        read.setKeyPath(written.keyPath().str());
        read.Read();
        EXPECT_EQ(KeyText(read.NextHitKey), KeyText(written.NextHitKey)) << variant;
        EXPECT_EQ(KeyText(read.PrevHitKey), KeyText(written.PrevHitKey)) << variant;
        EXPECT_EQ(read.AllowWebHighlighting, written.AllowWebHighlighting) << variant;
        EXPECT_EQ(read.AllowHighlightingWithinDomain, written.AllowHighlightingWithinDomain) << variant;
        EXPECT_EQ(read.AllowCrossDomainHighlighting, written.AllowCrossDomainHighlighting) << variant;
        EXPECT_EQ(Items(read.AllowedCrossDomainServers), Items(written.AllowedCrossDomainServers)) << variant;
        EXPECT_EQ(read.EnableLogging, written.EnableLogging) << variant;
        EXPECT_EQ(read.RequireLumivexQuery, written.RequireLumivexQuery) << variant;
        EXPECT_EQ(read.InternetSecurityFlags, written.InternetSecurityFlags) << variant;
        EXPECT_STREQ(read.XmlTempFile.str(), written.XmlTempFile.str()) << variant;
    }
}

TEST(PluginOptionsWrite, StoresEachValueWithItsType)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    KrvHitlumePluginOptions options = Changed(0);
    options.setKeyPath(scratch.path().c_str());
    ASSERT_TRUE(options.Write());

    DRegistryKey key;
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, scratch.path().c_str()), 0);
    for (const char* name : kValueNames) {
        const std::string n(name);
        // The two hit keys and the temp file are REG_SZ, the server list is REG_MULTI_SZ, and
        // every flag plus the security flags is REG_DWORD.
        const uint32 expected = n == "AllowedCrossDomainServers" ? REG_MULTI_SZ
                                : (n == "NextHitKey" || n == "PrevHitKey" || n == "XmlTempFile") ? REG_SZ
                                                                                                   : REG_DWORD;
        uint32 type = 0;
        ASSERT_EQ(key.readValueType(name, &type), 0) << name;
        EXPECT_EQ(type, expected) << name;
    }
    DString text;
    ASSERT_EQ(key.readString("NextHitKey", text), 0);
    EXPECT_STREQ(text.str(), "Alt+b");
    uint32 flag = 7;
    // Starts at 7 so the check shows the value was actually read. A true flag is stored as exactly
    // 1.
    ASSERT_EQ(key.readDword("AllowCrossDomainHighlighting", &flag), 0);
    EXPECT_EQ(flag, 1u);
}

TEST(PluginOptionsWrite, FailsWhenAnyValueCannotBeWritten)
{
    TestFolder folder;
    LogCapture capture(folder);
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    DRegistryKey readOnly;
    // The key is opened through a plain open(). WriteTo is expected to fail on it for every value.
    ASSERT_EQ(readOnly.open(HKEY_CURRENT_USER, scratch.path().c_str()), 0);

    KrvHitlumePluginOptions options = Changed(0);
    // WriteTo does not stop at the first failure. Each of the ten names must be logged exactly
    // once.
    EXPECT_FALSE(options.WriteTo(readOnly));
    for (const char* name : kValueNames)
        EXPECT_EQ(capture.count(std::string("cannot write value ") + name), 1) << name;

    DRegistryKey check;
    ASSERT_EQ(check.open(HKEY_CURRENT_USER, scratch.path().c_str()), 0);
    DStringList names;
    DStringList values;
    EXPECT_EQ(check.enumValues(names, values), 0);
}

TEST(PluginOptionsWrite, FailsWhenTheKeyCannotBeOpened)
{
    TestFolder folder;
    LogCapture capture(folder);
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    KrvHitlumePluginOptions options;
    // Write reports the open failure once, in the log, and returns false without trying any value.
    options.setKeyPath(scratch.path(std::string(300, 'k')).c_str()); // longer than a key name may be
    EXPECT_FALSE(options.Write());
    EXPECT_EQ(capture.count("cannot open key"), 1);
}

// One stored value of an unusual type or content, and what Read makes of it.
struct StoredValueCase {
    const char* name;
    DWORD type;
    std::string bytes;
    // Takes the record after Read and asserts the one field the case is about.
    std::function<void(const KrvHitlumePluginOptions&)> check;
};

TEST(PluginOptionsRead, TakesOnlyTheTypesItKnows)
{
    // Flags accept only a 4-byte REG_DWORD, and any nonzero value (2, 5) counts as true. A string,
    // a QWORD, a short DWORD or binary data keeps the default. A REG_SZ server list becomes one
    // item, unsplit. An empty key text keeps the default key, while "Ctrl+" gives a key with no
    // code. "13184", the decimal form of 0x3380, is ignored as REG_SZ. A temp file of the wrong
    // type leaves it empty, not at the default path.
    const StoredValueCase cases[] = {
        {"EnableLogging", REG_SZ, StringBytes(L"1"), [](auto& o) { EXPECT_FALSE(o.EnableLogging); }},
        {"EnableLogging", REG_QWORD, std::string(8, '\1'), [](auto& o) { EXPECT_FALSE(o.EnableLogging); }},
        {"EnableLogging", REG_DWORD, std::string(2, '\1'), [](auto& o) { EXPECT_FALSE(o.EnableLogging); }},
        {"EnableLogging", REG_DWORD, DwordBytes(2), [](auto& o) { EXPECT_TRUE(o.EnableLogging); }},
        {"AllowWebHighlighting", REG_DWORD, DwordBytes(0), [](auto& o) { EXPECT_FALSE(o.AllowWebHighlighting); }},
        {"AllowWebHighlighting", REG_DWORD, DwordBytes(5), [](auto& o) { EXPECT_TRUE(o.AllowWebHighlighting); }},
        {"AllowWebHighlighting", REG_BINARY, DwordBytes(0), [](auto& o) { EXPECT_TRUE(o.AllowWebHighlighting); }},
        {"RequireLumivexQuery", REG_SZ, StringBytes(L"0"), [](auto& o) { EXPECT_TRUE(o.RequireLumivexQuery); }},
        {"AllowHighlightingWithinDomain", REG_DWORD, DwordBytes(0),
         [](auto& o) { EXPECT_FALSE(o.AllowHighlightingWithinDomain); }},
        {"AllowCrossDomainHighlighting", REG_SZ, StringBytes(L"1"),
         [](auto& o) { EXPECT_FALSE(o.AllowCrossDomainHighlighting); }},
        {"AllowedCrossDomainServers", REG_SZ, StringBytes(L"one.example two.example"),
         [](auto& o) { EXPECT_EQ(Items(o.AllowedCrossDomainServers), std::vector<std::wstring>{L"one.example two.example"}); }},
        {"AllowedCrossDomainServers", REG_DWORD, DwordBytes(1),
         [](auto& o) { EXPECT_EQ(o.AllowedCrossDomainServers.count(), 0); }},
        {"NextHitKey", REG_SZ, StringBytes(L"   "), [](auto& o) { EXPECT_EQ(KeyText(o.NextHitKey), "Ctrl+Shift+Space"); }},
        {"NextHitKey", REG_SZ, StringBytes(L"ctrl+shift+space"),
         [](auto& o) { EXPECT_EQ(KeyText(o.NextHitKey), "Ctrl+Shift+Space"); }},
        {"NextHitKey", REG_SZ, StringBytes(L"Ctrl+"), [](auto& o) { EXPECT_EQ(KeyText(o.NextHitKey), "Ctrl+"); }},
        {"NextHitKey", REG_BINARY, StringBytes(L"Alt+x"),
         [](auto& o) { EXPECT_EQ(KeyText(o.NextHitKey), "Ctrl+Shift+Space"); }},
        {"PrevHitKey", REG_SZ, StringBytes(L"Alt+b"), [](auto& o) { EXPECT_EQ(KeyText(o.PrevHitKey), "Alt+b"); }},
        {"PrevHitKey", REG_DWORD, DwordBytes(7), [](auto& o) { EXPECT_EQ(KeyText(o.PrevHitKey), "7"); }},
        {"InternetSecurityFlags", REG_SZ, StringBytes(L"13184"), [](auto& o) { EXPECT_EQ(o.InternetSecurityFlags, 0u); }},
        {"InternetSecurityFlags", REG_DWORD, DwordBytes(0x3380), [](auto& o) { EXPECT_EQ(o.InternetSecurityFlags, 0x3380u); }},
        {"XmlTempFile", REG_SZ, StringBytes(L""), [](auto& o) { EXPECT_STREQ(o.XmlTempFile.str(), ""); }},
        {"XmlTempFile", REG_BINARY, StringBytes(L"c:\\x.tmp"), [](auto& o) { EXPECT_STREQ(o.XmlTempFile.str(), ""); }},
        {"XmlTempFile", REG_SZ, StringBytes(L"c:\\x.tmp"), [](auto& o) { EXPECT_STREQ(o.XmlTempFile.str(), "c:\\x.tmp"); }},
    };
    for (const StoredValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowawayKey scratch;
        ASSERT_TRUE(scratch.created());
        // Each case gets a fresh key holding only its one value, so every other field shows what
        // Read does when a value is absent.
        scratch.setRaw(c.name, c.type, c.bytes);
        KrvHitlumePluginOptions options;
        options.setKeyPath(scratch.path().c_str());
        options.Read();
        c.check(options);
    }
}

TEST(ReadRegistryFlagTest, GivesTheDefaultForAnythingButADword)
{
    ThrowawayKey scratch;
    ASSERT_TRUE(scratch.created());
    // 0x80000000 has only the high bit set, showing that any nonzero DWORD, even one negative as a
    // signed int, reads as true.
    scratch.setRaw("Zero", REG_DWORD, DwordBytes(0));
    scratch.setRaw("Many", REG_DWORD, DwordBytes(0x80000000u));
    scratch.setRaw("Text", REG_SZ, StringBytes(L"1"));
    DRegistryKey key;
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, scratch.path().c_str()), 0);
    const struct {
        const char* name;
        bool defaultValue;
        int result;
        bool value;
    } cases[] = {
        {"Zero", true, 0, false}, {"Many", false, 0, true}, {"Text", true, -1, true},
        {"Text", false, -1, false}, {"Missing", true, -1, true},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value so the test catches a call that leaves
        // the output unwritten.
        bool value = !c.value;
        EXPECT_EQ(ReadRegistryFlag(key, c.name, value, c.defaultValue), c.result) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(PluginOptionsDump, ListsTheRecord)
{
    KrvHitlumePluginOptions options;
    options.XmlTempFile = "c:\\t\\~kvpdf.tmp";
    DString out("Options set to: ");
    options.Dump(out);
    // The default record has no security-flags or server lines, and the logging flag is not
    // listed.
    EXPECT_STREQ(out.str(), "Options set to: krvhitlume.api options: \n"
                            "   Xml temp:                  c:\\t\\~kvpdf.tmp\n"
                            "   Next hit key:              Ctrl+Shift+Space\n"
                            "   Prev hit key:              Ctrl+Shift+Backspace\n"
                            "   IsLumivex protocol: Yes\n"
                            "   Allow web hl:              Yes\n"
                            "   Allow cross domain:        No\n"
                            "   Allow within domain:       Yes\n");

    options.InternetSecurityFlags = 0x3380;
    options.AllowedCrossDomainServers.append("a.example");
    options.AllowedCrossDomainServers.append("two words");
    DString more;
    options.Dump(more);
    const std::string text = more.str();
    // The flags print as bare hexadecimal, so 0x3380 shows as "3380". A server name containing a
    // space is quoted in the server line.
    EXPECT_NE(text.find("   Internet security flags:   3380\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" for servers a.example \"two words\"\n"), std::string::npos) << text;
}

TEST(YesNoTest, NamesBothValues)
{
    EXPECT_STREQ(YesNo(true), "Yes");
    EXPECT_STREQ(YesNo(false), "No");
}

} // namespace
