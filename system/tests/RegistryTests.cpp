/*
 * Exercises DRegistryKey and the free registry helpers beside it against the live registry. Each
 * Registry test works under its own scratch key from ThrowawayKey below HKEY_CURRENT_USER, and
 * RegistryAllViews works with keys under HKEY_LOCAL_MACHINE in the 32-bit and 64-bit views.
 * KeyExists and ValueExists go straight to the Win32 API, so they check what the wrapper did
 * without relying on it. The tests cover root names in paths, opening and creating keys, views,
 * every value type, and failure contracts. Failure contracts are checked with sentinels, which
 * show whether a failed call leaves its outputs untouched or empties them. Other tests cover data
 * written by other programs with odd lengths, values larger than a first read, enumeration,
 * deletion, and the log lines that LogCapture collects.
 */
#include "DRegistryKey.h"
#include "LogCapture.h"
#include "RegistryUtilities.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"

#include "CString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Opens the key with RegOpenKeyExW, independent of DRegistryKey. view adds KEY_WOW64_32KEY or
// KEY_WOW64_64KEY to choose a registry view, and 0 keeps the process's default view. put() hands
// the holder's slot to the call as the out-parameter.
bool KeyExists(HKEY root, const std::string& path, REGSAM view = 0)
{
    RegistryKeyHandle key;
    return RegOpenKeyExW(root, Wide(path).c_str(), 0, KEY_READ | view, key.put()) == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const std::string& path, const char* name, REGSAM view = 0)
{
    RegistryKeyHandle key;
    // The && keeps RegQueryValueExW from running when the open failed. With every out pointer
    // null, the query only tells whether a value of that name is present.
    return RegOpenKeyExW(root, Wide(path).c_str(), 0, KEY_READ | view, key.put()) == ERROR_SUCCESS &&
           RegQueryValueExW(key.get(), DWString(name).str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// UTF-16LE bytes of text (no NUL unless the text holds one).
std::string Utf16Bytes(const std::wstring& text)
{
    // Reinterprets the wide characters as raw bytes. With the 2-byte wchar_t of Windows, L"abc"
    // gives 6 bytes, which setRaw then stores as value data exactly as given.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Copies the list into a vector so a whole list can be compared in one expectation and printed on
// a mismatch.
std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

std::vector<std::wstring> Items(const DWStringList& list)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

// Asserting in SetUp stops the test before its body runs, so no test works without its scratch
// key.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.created()); }
    // The scratch key opened for reading and writing through DRegistryKey.
    DRegistryKey openScratch()
    {
        DRegistryKey key;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. A failed open is reported, and the test goes on with a closed key.
        EXPECT_EQ(key.openrw(HKEY_CURRENT_USER, scratch.path().c_str()), 0);
        return key;
    }

    // path() gives the scratch key's path below HKEY_CURRENT_USER, and path(sub) a path beneath
    // it. key() gives its handle, and setRaw stores raw bytes with a chosen value type.
    ThrowawayKey scratch;
};

// ---- Root names and paths ----

TEST(RegistryRoot, NamesAreRecognisedOnlyAsAWholeFirstKeyName)
{
    // skip is the number of characters to pass over: the root name plus its backslash.
    // "HKEY_CURRENT_USER" is 17 characters, so 18 with the backslash; "HKEY_LOCAL_MACHINE" is 18,
    // so 19. A bare "HKEY_CLASSES_ROOT" gives 17. A lower-case name matches, while
    // HKEY_CURRENT_CONFIG, a longer name and a name that is not first all give a null root.
    const struct {
        const char* path;
        HKEY root;
        int skip;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software", HKEY_CURRENT_USER, 18},
        {"hkey_local_machine\\Software", HKEY_LOCAL_MACHINE, 19},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, 17},
        {"HKEY_CURRENT_CONFIG\\Software", nullptr, 0},
        {"HKEY_CURRENT_USERS\\Software", nullptr, 0},
        {"Software\\HKEY_CURRENT_USER", nullptr, 0},
        {"", nullptr, 0},
        {nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that skip is written for every path, with 0 for a rejected one.
        int skip = -1;
        EXPECT_EQ(ParseRegistryRoot(c.path, &skip), c.root) << (c.path ? c.path : "(null)");
        EXPECT_EQ(skip, c.skip) << (c.path ? c.path : "(null)");
    }
}

TEST(RegistryRoot, SelectorsGiveTheUserOrTheMachineRoot)
{
    // Selector 0 gives the user root and 1 the machine root; any other value, negatives included,
    // gives null.
    EXPECT_EQ(GetRegistryRoot(0), HKEY_CURRENT_USER);
    EXPECT_EQ(GetRegistryRoot(1), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(GetRegistryRoot(2), nullptr);
    EXPECT_EQ(GetRegistryRoot(-1), nullptr);
}

// ---- Opening and creating ----

TEST_F(Registry, ARootNameInThePathGivesTheRootUnlessOneIsPassed)
{
    // The marker is written through the scratch key, so reading it through a root-named path
    // proves that the same key was reached.
    openScratch().writeDword("Marker", 7u);
    const std::string named = "HKEY_CURRENT_USER\\" + scratch.path();
    const std::string lower = "hkey_current_user\\" + scratch.path();
    uint32 marker = 0;
    DRegistryKey key;
    ASSERT_EQ(key.open(named.c_str()), 0);
    EXPECT_EQ(key.readDword("Marker", &marker), 0);
    EXPECT_EQ(marker, 7u);
    // A null root with a lower-case root name still opens, so the name matches without regard to
    // case.
    EXPECT_EQ(key.open(static_cast<HKEY>(nullptr), lower.c_str()), 0);
    // The explicit root wins; the name is still removed from the path.
    EXPECT_EQ(key.open(HKEY_LOCAL_MACHINE, named.c_str()), -1);
    // The scratch path does not exist under HKEY_LOCAL_MACHINE, so the error is
    // ERROR_FILE_NOT_FOUND, not the ERROR_INVALID_HANDLE of an unknown root.
    EXPECT_EQ(key.lastError(), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, named.c_str()), 0);
    // The literal 0 picks the int overload, a root selector as in GetRegistryRoot, where 0 means
    // HKEY_CURRENT_USER. A success leaves lastError at 0.
    EXPECT_EQ(key.open(0, scratch.path().c_str()), 0);
    EXPECT_EQ(key.lastError(), 0u);
}

TEST_F(Registry, FailedOpensLeaveTheRecordClosedWithTheReason)
{
    const std::string missing = scratch.path("Missing");
    const struct {
        HKEY root;
        const char* path;
        uint32 error;
    } cases[] = {
        {HKEY_CURRENT_USER, missing.c_str(), ERROR_FILE_NOT_FOUND},
        {nullptr, "HKEY_CURRENT_CONFIG\\Software", ERROR_INVALID_HANDLE},
        {nullptr, "Software", ERROR_INVALID_HANDLE},
        {HKEY_CURRENT_USER, nullptr, ERROR_BADKEY},
        {HKEY_CURRENT_USER, "", ERROR_BADKEY},
        {HKEY_CURRENT_USER, " \t\r\n", ERROR_BADKEY},
    };
    for (const auto& c : cases) {
        // Each case starts from an open record, so the case also shows that a failed open closes
        // the key the record held. An unknown root name, or no root at all, gives
        // ERROR_INVALID_HANDLE. A null, empty or whitespace-only path gives ERROR_BADKEY.
        DRegistryKey key = openScratch();
        EXPECT_EQ(key.open(c.root, c.path), -1) << TextOrEmpty(c.path);
        EXPECT_FALSE(key.isOpen()) << TextOrEmpty(c.path);
        EXPECT_EQ(key.lastError(), c.error) << TextOrEmpty(c.path);
    }
    DRegistryKey key;
    // Selector 2 names no root, so both open and create fail.
    EXPECT_EQ(key.open(2, scratch.path().c_str()), -1);
    EXPECT_EQ(key.create(2, scratch.path().c_str()), -1);
    EXPECT_FALSE(key.isOpen());
}

TEST_F(Registry, ARootNameAloneOpensTheRootItself)
{
    DRegistryKey key;
    // A root name with no path after it opens the root itself. Its subkeys are the top level of
    // the user hive, and findNoCase gives a non-negative index for Software.
    ASSERT_EQ(key.open("HKEY_CURRENT_USER"), 0);
    DStringList names;
    key.enumSubkeys(names);
    EXPECT_GE(names.findNoCase("Software"), 0);
}

TEST_F(Registry, OpenrwGivenABlankPathKeepsTheKeyItHeld)
{
    DRegistryKey key = openScratch();
    for (const char* blank : {static_cast<const char*>(nullptr), "", "   "}) {
        // Unlike open, which closes the record on failure, openrw with a blank path returns -1 and
        // keeps the old key open and writable.
        EXPECT_EQ(key.openrw(HKEY_CURRENT_USER, blank), -1);
        EXPECT_TRUE(key.isOpen());
        EXPECT_EQ(key.writeDword("Still", 1u), 0);
    }
}

TEST_F(Registry, OpenrwAndCreateMakeMissingPathsButOpenrwExistingDoesNot)
{
    const std::string deep = scratch.path("A\\B\\C");
    DRegistryKey key;
    // openrwExisting fails on a missing path and creates nothing, not even the first level A.
    EXPECT_EQ(key.openrwExisting(HKEY_CURRENT_USER, deep.c_str()), -1);
    EXPECT_EQ(key.lastError(), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, scratch.path("A")));
    // openrw makes every missing level of A\B\C. create does the same for a root-named path, and
    // WriteRegistryDword for its own path.
    EXPECT_EQ(key.openrw(HKEY_CURRENT_USER, deep.c_str()), 0);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, deep));
    const std::string other = "HKEY_CURRENT_USER\\" + scratch.path("D\\E");
    EXPECT_EQ(key.create(other.c_str()), 0);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, scratch.path("D\\E")));
    EXPECT_EQ(WriteRegistryDword(HKEY_CURRENT_USER, scratch.path("F\\G").c_str(), "N", 5), 0);
    uint32 n = 0;
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, scratch.path("F\\G").c_str(), "N", &n), 0);
    EXPECT_EQ(n, 5u);
}

TEST_F(Registry, VolatileKeysAreCreatedUnderTheSelectedRoot)
{
    DRegistryKey key;
    // Selector 0 puts the volatile key under HKEY_CURRENT_USER, where the plain Win32 check finds
    // its value.
    ASSERT_EQ(key.createVolatile(0, scratch.path("Volatile").c_str()), 0);
    EXPECT_EQ(key.writeDword("V", 3u), 0);
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, scratch.path("Volatile"), "V"));
    // A blank path fails and leaves the record closed.
    EXPECT_EQ(key.createVolatile(0, "  "), -1);
    EXPECT_FALSE(key.isOpen());
}

TEST_F(Registry, AMovedRecordTakesTheKeyAlong)
{
    DRegistryKey first = openScratch();
    const HKEY handle = first.handle();
    // After the move, the source is closed and the target holds the same handle, so the key is
    // never held by two records.
    DRegistryKey second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.handle(), handle);
    EXPECT_EQ(second.writeDword("Moved", 1u), 0);
    second.close();
    EXPECT_FALSE(second.isOpen());
    // close leaves the record closed with no error recorded.
    EXPECT_EQ(second.lastError(), 0u);
}

// ---- Views ----

TEST(RegistryViews, The32BitViewOfTheMachineSoftwareKeyLiesUnderWow6432Node)
{
    // This key lives under HKEY_LOCAL_MACHINE in the 32-bit view. Its path starts with
    // "Software\\", as the substr below relies on.
    ThrowawayKey machine(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
    ASSERT_TRUE(machine.created());
    DRegistryKey key;
    ASSERT_EQ(key.openrw(HKEY_LOCAL_MACHINE, machine.path().c_str(), KEY_WOW64_32KEY), 0);
    EXPECT_EQ(key.writeString("View", "32"), 0);
    // In the 64-bit view, 32-bit software data lies under Wow6432Node. "Software\\X" becomes
    // "Software\\Wow6432Node\\X".
    const std::string redirected = "Software\\Wow6432Node\\" + machine.path().substr(strlen("Software\\"));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, redirected, "View", KEY_WOW64_64KEY));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, machine.path(), "View", KEY_WOW64_64KEY));
    DString text;
    // open32 finds the value through the plain path. open64 fails because the key exists only in
    // the 32-bit view.
    ASSERT_EQ(key.open32(HKEY_LOCAL_MACHINE, machine.path().c_str()), 0);
    EXPECT_EQ(key.readString("View", text), 0);
    EXPECT_STREQ(text.str(), "32");
    EXPECT_EQ(key.open64(HKEY_LOCAL_MACHINE, machine.path().c_str()), -1);
}

TEST(RegistryViews, The64BitViewIsTheProcessesDefaultView)
{
    ThrowawayKey machine(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
    ASSERT_TRUE(machine.created());
    DRegistryKey key;
    ASSERT_EQ(key.openrw(HKEY_LOCAL_MACHINE, machine.path().c_str(), KEY_WOW64_64KEY), 0);
    EXPECT_EQ(key.writeDword("View", 64u), 0);
    uint32 view = 0;
    // No view flag is given, yet the value written through KEY_WOW64_64KEY is found, and the
    // 32-bit view lacks it. The record's default view is therefore the 64-bit one.
    ASSERT_EQ(key.open(HKEY_LOCAL_MACHINE, machine.path().c_str()), 0);
    EXPECT_EQ(key.readDword("View", &view), 0);
    EXPECT_EQ(view, 64u);
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, machine.path(), "View", KEY_WOW64_32KEY));
}

// ---- Values of every type ----

TEST_F(Registry, EveryValueTypeIsReadBackAsWritten)
{
    DRegistryKey key = openScratch();
    ASSERT_EQ(key.writeString("Text", u8"Gr\u00fc\u00dfe"), 0);
    ASSERT_EQ(key.writeString("Wide", L"wide text"), 0);
    ASSERT_EQ(key.writeDword("Number", 42u), 0);
    // The DWORD bits of -5 read back as "-5" through readString, so readString prints a DWORD as a
    // signed number.
    ASSERT_EQ(key.writeDword("Negative", static_cast<int32>(-5)), 0);
    ASSERT_EQ(key.writeQword("Big", 0x123456789abcdef0ull), 0);
    const uint8 bytes[] = {0, 1, 2, 255};
    ASSERT_EQ(key.writeBinary("Bytes", bytes, sizeof bytes), 0);
    DWStringList items;
    items.append(L"a");
    items.append(L"b|c");
    ASSERT_EQ(key.writeStringList("Multi", items), 0);
    // A null name writes the default value, which reads back under the empty name and through
    // readDefaultString.
    ASSERT_EQ(key.writeString(nullptr, "default"), 0);

    // readString joins REG_MULTI_SZ items with '|' and quotes an item that holds a '|'. It has no
    // text form for REG_QWORD or REG_BINARY.
    const struct {
        const char* name;
        uint32 type;
        const char* text; // readString's text; null when it fails
    } cases[] = {
        {"Text", REG_SZ, u8"Gr\u00fc\u00dfe"},
        {"Wide", REG_SZ, "wide text"},
        {"Number", REG_DWORD, "42"},
        {"Negative", REG_DWORD, "-5"},
        {"Multi", REG_MULTI_SZ, "a|\"b|c\""},
        {"Big", REG_QWORD, nullptr},
        {"Bytes", REG_BINARY, nullptr},
        {"", REG_SZ, "default"},
    };
    for (const auto& c : cases) {
        uint32 type = 0;
        EXPECT_EQ(key.readValueType(c.name, &type), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        // Starting at "old" shows that a failed readString empties the text.
        DString text("old");
        EXPECT_EQ(key.readString(c.name, text), c.text ? 0 : -1) << c.name;
        EXPECT_STREQ(text.str(), c.text ? c.text : "") << c.name;
    }

    uint32 number = 0;
    int32 negative = 0;
    uint64 big = 0;
    bool flag = false;
    std::vector<uint8> read;
    DWStringList list;
    DString text;
    EXPECT_EQ(key.readDword("Number", &number), 0);
    EXPECT_EQ(number, 42u);
    EXPECT_EQ(key.readDword("Negative", &negative), 0);
    EXPECT_EQ(negative, -5);
    // A DWORD of 42 reads as true.
    EXPECT_EQ(key.readBool("Number", &flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(key.readQword("Big", &big), 0);
    EXPECT_EQ(big, 0x123456789abcdef0ull);
    EXPECT_EQ(key.readBinary("Bytes", read), 0);
    EXPECT_EQ(read, std::vector<uint8>(bytes, bytes + sizeof bytes));
    EXPECT_EQ(key.readStringList("Multi", list), 0);
    EXPECT_EQ(Items(list), (std::vector<std::wstring> {L"a", L"b|c"}));
    // readStringList turns a REG_SZ into a list of one item.
    EXPECT_EQ(key.readStringList("Wide", list), 0);
    EXPECT_EQ(Items(list), (std::vector<std::wstring> {L"wide text"}));
    EXPECT_EQ(key.readDefaultString(text), 0);
    EXPECT_STREQ(text.str(), "default");
    CString wide;
    EXPECT_EQ(key.readString("Wide", wide), 0);
    EXPECT_EQ(wide, L"wide text");
    // getString gives an empty string for binary data.
    EXPECT_EQ(key.getString("Bytes"), L"");
}

TEST_F(Registry, ExpandStringsAreExpandedHoweverLongTheResult)
{
    // The 3000-character variable makes the expanded "Long" value 3002 characters, one angle
    // bracket on each side.
    const std::wstring longValue(3000, L'x');
    ASSERT_TRUE(SetEnvironmentVariableW(L"KRV_REG_SHORT", L"short"));
    ASSERT_TRUE(SetEnvironmentVariableW(L"KRV_REG_LONG", longValue.c_str()));
    DRegistryKey key = openScratch();
    ASSERT_EQ(key.writeExpandString("Short", "%KRV_REG_SHORT%\\tail"), 0);
    ASSERT_EQ(key.writeExpandString("Long", "<%KRV_REG_LONG%>"), 0);
    uint32 type = 0;
    EXPECT_EQ(key.readValueType("Short", &type), 0);
    EXPECT_EQ(type, static_cast<uint32>(REG_EXPAND_SZ));
    DString text;
    EXPECT_EQ(key.readString("Short", text), 0);
    EXPECT_STREQ(text.str(), "short\\tail");
    EXPECT_EQ(key.readString("Long", text), 0);
    EXPECT_EQ(std::string(text.str()), "<" + std::string(longValue.begin(), longValue.end()) + ">");
    // Passing null deletes each variable, so it does not outlast this test in the process.
    SetEnvironmentVariableW(L"KRV_REG_SHORT", nullptr);
    SetEnvironmentVariableW(L"KRV_REG_LONG", nullptr);
}

TEST_F(Registry, StringsAreStoredWithTheirNul)
{
    DRegistryKey key = openScratch();
    key.writeString("Narrow", "ab");
    key.writeString("Wide", L"ab");
    key.writeExpandString("Expand", "ab");
    key.writeString("Null", static_cast<const char*>(nullptr));
    // readBinary returns raw data of any type. "ab" is stored as three UTF-16 units with its NUL,
    // 3 × 2 = 6 bytes. A null string is stored as the NUL alone, 2 bytes.
    for (const auto& c : {std::make_pair("Narrow", 6u), std::make_pair("Wide", 6u), std::make_pair("Expand", 6u),
                          std::make_pair("Null", 2u)}) {
        std::vector<uint8> bytes;
        EXPECT_EQ(key.readBinary(c.first, bytes), 0);
        EXPECT_EQ(bytes.size(), c.second) << c.first;
    }
}

TEST_F(Registry, DelimitedListsSurviveBlanksCommasAndQuotes)
{
    DRegistryKey key = openScratch();
    DStringList items;
    items.append("plain");
    items.append("with blank");
    items.append("a,b");
    items.append("say \"hi\"");
    ASSERT_EQ(key.writeDelimitedList("List", items), 0);
    DStringList read;
    // The stale item would survive if reading appended, so the equality shows that the read
    // replaces the list.
    read.append("stale");
    EXPECT_EQ(key.readDelimitedList("List", read), 0);
    EXPECT_EQ(Items(read), Items(items));
}

TEST_F(Registry, WriteValuesWritesEachNameWithItsValue)
{
    DRegistryKey key = openScratch();
    DStringList names;
    names.append("One");
    names.append("Two");
    DStringList values;
    values.append("1");
    values.append("2");
    // writeValues pairs names with values by position and returns how many it wrote; on a closed
    // record it writes none.
    EXPECT_EQ(key.writeValues(names, values), 2);
    DString text;
    EXPECT_EQ(key.readString("Two", text), 0);
    EXPECT_STREQ(text.str(), "2");
    DRegistryKey closed;
    EXPECT_EQ(closed.writeValues(names, values), 0);
}

// ---- Failure contracts ----

TEST_F(Registry, FailedReadsLeaveNumbersAndBytesUntouchedAndEmptyTexts)
{
    DRegistryKey key = openScratch();
    key.writeString("Text", "t");
    key.writeDword("Number", 1u);
    // A 2-byte and an 8-byte REG_DWORD show how a DWORD of the wrong size is treated.
    scratch.setRaw("ShortDword", REG_DWORD, std::string("\x01\x02", 2));
    scratch.setRaw("LongDword", REG_DWORD, std::string(8, '\x01'));
    DRegistryKey closed;
    // A missing value, a value of another type, a DWORD of the wrong size, and a closed record.
    const struct {
        DRegistryKey* key;
        const char* name;
        // Only "Number" reads as a DWORD, so the DWORD checks run only for the other cases.
        bool dwordReads;
        bool bytesFail; // readBinary and readValueType fail too
        bool stringFails;
        bool listFails;
    } cases[] = {
        {&key, "Missing", false, true, true, true},
        {&key, "Text", false, false, false, false},
        {&key, "Number", true, false, false, true},
        {&key, "ShortDword", false, false, true, true},
        {&key, "LongDword", false, false, true, true},
        {&closed, "Text", false, true, true, true},
    };
    for (const auto& c : cases) {
        // Sentinel values show that a failed read leaves numbers, flags, bytes and types
        // untouched.
        uint32 number = 7777;
        int32 signedNumber = -7777;
        uint64 big = 7777;
        bool flag = true;
        uint32 type = 7777;
        std::vector<uint8> bytes {9, 9};
        if (!c.dwordReads) {
            EXPECT_EQ(c.key->readDword(c.name, &number), -1) << c.name;
            EXPECT_EQ(c.key->readDword(c.name, &signedNumber), -1) << c.name;
            EXPECT_EQ(c.key->readBool(c.name, &flag), -1) << c.name;
            EXPECT_EQ(number, 7777u) << c.name;
            EXPECT_EQ(signedNumber, -7777) << c.name;
            EXPECT_TRUE(flag) << c.name;
        }
        // readQword fails for every case, the DWORD "Number" included, so a DWORD is not widened.
        EXPECT_EQ(c.key->readQword(c.name, &big), -1) << c.name;
        EXPECT_EQ(big, 7777u) << c.name;
        // Raw bytes and the type come back for any value that exists, text and wrongly sized
        // DWORDs included. They fail only for a missing value or a closed record.
        EXPECT_EQ(c.key->readBinary(c.name, bytes), c.bytesFail ? -1 : 0) << c.name;
        EXPECT_EQ(c.key->readValueType(c.name, &type), c.bytesFail ? -1 : 0) << c.name;
        if (c.bytesFail) {
            EXPECT_EQ(bytes, (std::vector<uint8> {9, 9})) << c.name;
            EXPECT_EQ(type, 7777u) << c.name;
        }
        // Texts and lists start holding "old". A failed read must leave them empty, while failed
        // number reads leave their outputs as they were.
        DString text("old");
        DWStringList list;
        list.append(L"old");
        DStringList delimited;
        delimited.append("old");
        EXPECT_EQ(c.key->readString(c.name, text), c.stringFails ? -1 : 0) << c.name;
        // "Number" has a text form but no list form, so only the list read fails for it.
        EXPECT_EQ(c.key->readStringList(c.name, list), c.listFails ? -1 : 0) << c.name;
        EXPECT_EQ(c.key->readDelimitedList(c.name, delimited), c.stringFails ? -1 : 0) << c.name;
        if (c.stringFails) {
            EXPECT_STREQ(text.str(), "") << c.name;
            EXPECT_EQ(delimited.count(), 0) << c.name;
        }
        if (c.listFails) {
            EXPECT_EQ(list.count(), 0) << c.name;
        }
    }
}

TEST_F(Registry, WritesWithoutAKeyFail)
{
    DRegistryKey closed;
    DWStringList wideItems;
    DStringList items;
    EXPECT_EQ(closed.writeDword("N", 1u), -1);
    EXPECT_EQ(closed.writeQword("N", 1u), -1);
    EXPECT_EQ(closed.writeString("N", "t"), -1);
    EXPECT_EQ(closed.writeString("N", L"t"), -1);
    EXPECT_EQ(closed.writeExpandString("N", "t"), -1);
    EXPECT_EQ(closed.writeStringList("N", wideItems), -1);
    EXPECT_EQ(closed.writeDelimitedList("N", items), -1);
    EXPECT_EQ(closed.writeBinary("N", nullptr, 0), -1);
    EXPECT_EQ(closed.deleteValue(L"N"), -1);
    DStringList names;
    names.append("kept");
    DString name("kept");
    EXPECT_EQ(closed.enumSubkey(0, name), -1);
    // A failed enumSubkey leaves the name as it was.
    EXPECT_STREQ(name.str(), "kept");
    EXPECT_EQ(closed.enumSubkeys(names), -1);
    EXPECT_EQ(closed.enumValues(names, items), -1);
    // After both failing enumerations, the list that held "kept" is empty.
    EXPECT_EQ(names.count(), 0);
}

// ---- Strings as other programs store them ----

TEST_F(Registry, StringsOfOddLengthOrWithoutTheirNulKeepEveryFullUnit)
{
    const std::string longText(300, 'u');
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"Unterminated", Utf16Bytes(L"abc"), "abc"},
        {"OddLength", Utf16Bytes(L"abc") + "d", "abc"},
        {"OddAfterNul", Utf16Bytes(std::wstring(L"ab\0", 3)) + "x", "ab"},
        {"OneByte", "a", ""},
        {"TailAfterNul", Utf16Bytes(std::wstring(L"ab\0cd", 5)), "ab"},
        // Longer than the first buffer.
        {"LongUnterminated", Utf16Bytes(std::wstring(300, L'u')), longText.c_str()},
        {"LongOddLength", Utf16Bytes(std::wstring(300, L'u')) + "v", longText.c_str()},
    };
    DRegistryKey key = openScratch();
    for (const auto& c : cases) {
        scratch.setRaw(c.name, REG_SZ, c.bytes);
        DString text;
        EXPECT_EQ(key.readString(c.name, text), 0) << c.name;
        EXPECT_STREQ(text.str(), c.text) << c.name;
        DWStringList list;
        EXPECT_EQ(key.readStringList(c.name, list), 0) << c.name;
        // The list holds the text as one item, and an empty text comes back as a single blank.
        EXPECT_STREQ(DString(list.item(0)).str(), *c.text ? c.text : " ") << c.name;
    }
    DStringList names;
    DStringList values;
    key.enumValues(names, values);
    for (const auto& c : cases) {
        const int index = names.find(c.name);
        ASSERT_GE(index, 0) << c.name;
        // enumValues gives the same text as readString, with the same blank for an empty text. The
        // value is found by its name's index, so no listing order is assumed.
        EXPECT_STREQ(values.item(index), *c.text ? c.text : " ") << c.name;
    }
}

TEST_F(Registry, MultiStringsWithoutTheirClosingNulsKeepTheirLastItem)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> items;
    } cases[] = {
        {"NoNuls", Utf16Bytes(std::wstring(L"a\0bc", 4)), {L"a", L"bc"}},
        {"OneNul", Utf16Bytes(std::wstring(L"a\0bc\0", 5)), {L"a", L"bc"}},
        {"OddLength", Utf16Bytes(std::wstring(L"a\0bc", 4)) + "z", {L"a", L"bc"}},
        {"LongNoNuls", Utf16Bytes(L"a" + std::wstring(1, L'\0') + std::wstring(300, L'm')), {L"a", std::wstring(300, L'm')}},
        {"Empty", "", {}},
    };
    DRegistryKey key = openScratch();
    for (const auto& c : cases) {
        scratch.setRaw(c.name, REG_MULTI_SZ, c.bytes);
        DWStringList list;
        EXPECT_EQ(key.readStringList(c.name, list), 0) << c.name;
        EXPECT_EQ(Items(list), c.items) << c.name;
    }
    DString text;
    // readString joins the recovered items with '|'.
    EXPECT_EQ(key.readString("OddLength", text), 0);
    EXPECT_STREQ(text.str(), "a|bc");
}

// ---- Large values and names ----

TEST_F(Registry, ValuesLargerThanTheFirstBufferAreReadWhole)
{
    // The 20000-character string and the 70000-byte blob must come back whole, without cutting.
    const std::string longText(20000, 'q');
    DRegistryKey key = openScratch();
    ASSERT_EQ(key.writeString("Long", longText.c_str()), 0);
    DWStringList items;
    items.append(longText.c_str());
    items.append("end");
    ASSERT_EQ(key.writeStringList("LongMulti", items), 0);
    const std::vector<uint8> blob(70000, 0xab);
    ASSERT_EQ(key.writeBinary("Blob", blob.data(), static_cast<uint32>(blob.size())), 0);

    DString text;
    EXPECT_EQ(key.readString("Long", text), 0);
    EXPECT_EQ(std::string(text.str()), longText);
    DWStringList list;
    EXPECT_EQ(key.readStringList("LongMulti", list), 0);
    EXPECT_EQ(Items(list), Items(items));
    std::vector<uint8> read;
    EXPECT_EQ(key.readBinary("Blob", read), 0);
    EXPECT_EQ(read, blob);
}

// ---- Enumeration ----

TEST_F(Registry, EnumValuesListsNamedValuesWithDataOfAnySize)
{
    DRegistryKey key = openScratch();
    const std::string longName(600, 'n');
    const std::string longText(9000, 'v');
    key.writeString(nullptr, "default is skipped");
    key.writeBinary("NoData", nullptr, 0);
    key.writeString("Small", "before");
    key.writeString("Large", longText.c_str());
    key.writeString(longName.c_str(), "long name");
    key.writeDword("Ten", 10u);
    DWStringList items;
    items.append(L"x");
    items.append(L"y");
    key.writeStringList("Multi", items);
    const uint8 byte = 1;
    key.writeBinary("Byte", &byte, 1);
    key.writeString("After", "after");

    DStringList names;
    DStringList values;
    names.append("stale");
    // Seven values are listed. The default value and the zero-length "NoData" are left out, and
    // the stale name does not survive: it would show up as an extra map entry.
    EXPECT_EQ(key.enumValues(names, values), 7);
    std::map<std::string, std::string> listed;
    for (int i = 0; i < names.count(); ++i)
        listed[names.item(i)] = values.item(i);
    // A DWORD is listed as "dword:" plus eight hex digits, 10 giving 0000000a. Multi-string items
    // are joined with ", ", and one binary byte shows as a blank.
    const std::map<std::string, std::string> expected = {
        {"Small", "before"}, {"Large", longText}, {longName, "long name"}, {"Ten", "dword:0000000a"},
        {"Multi", "x, y"},   {"Byte", " "},      {"After", "after"},
    };
    EXPECT_EQ(listed, expected);
}

TEST_F(Registry, EnumSubkeysAppendsEveryName)
{
    DRegistryKey key;
    // 255 characters is the registry's limit for a key name.
    const std::string longName(255, 'k');
    for (const std::string& sub : {std::string("One"), std::string("Two"), longName})
        ASSERT_EQ(key.create(HKEY_CURRENT_USER, scratch.path(sub).c_str(), 0), 0);
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, scratch.path().c_str()), 0);
    DStringList names;
    names.append("kept");
    // Unlike enumValues, enumSubkeys keeps what the list held and appends after it, returning 0
    // rather than a count.
    EXPECT_EQ(key.enumSubkeys(names), 0);
    std::vector<std::string> found = Items(names);
    // The first element is left in place and the rest sorted, so the order of enumeration does not
    // matter.
    std::sort(found.begin() + 1, found.end());
    EXPECT_EQ(found, (std::vector<std::string> {"kept", "One", "Two", longName}));
    DString name("kept");
    // With three subkeys, index 3 is past the end. It fails and leaves the name alone, as does a
    // negative index.
    EXPECT_EQ(key.enumSubkey(3, name), -1);
    EXPECT_STREQ(name.str(), "kept");
    EXPECT_EQ(key.enumSubkey(-1, name), -1);
}

// ---- Deleting values ----

TEST_F(Registry, DeleteValueLogsItsOutcome)
{
    TestFolder folder;
    LogCapture capture(folder);
    DRegistryKey key = openScratch();
    key.writeString("Doomed", "x");
    // A first delete returns 0. Deleting again returns the Win32 code ERROR_FILE_NOT_FOUND, and
    // the log shows that code in decimal and hex.
    EXPECT_EQ(key.deleteValue(L"Doomed"), 0);
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, scratch.path(), "Doomed"));
    EXPECT_EQ(key.deleteValue(L"Doomed"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(capture.count("Deleted value ok Doomed"), 1);
    EXPECT_EQ(capture.count("RegDeleteValue failed 2 (0x2)"), 1);
}

// ---- The free one-value helpers ----

TEST_F(Registry, ReadRegistryStringTakesTheRootFromAnyOfItsSources)
{
    openScratch().writeString("Name", "value");
    DRegistryKey software;
    ASSERT_EQ(software.open(HKEY_CURRENT_USER, "Software"), 0);
    const std::string named = "HKEY_CURRENT_USER\\" + scratch.path();
    const std::string belowSoftware = scratch.path().substr(strlen("Software\\"));
    DString text;
    // The root comes from an HKEY, from a root name in the path, or from an open record, whose
    // path is then taken relative to it.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, scratch.path().c_str(), "Name", text), 0);
    EXPECT_STREQ(text.str(), "value");
    text = "old";
    EXPECT_EQ(ReadRegistryString(named.c_str(), "Name", text), 0);
    EXPECT_STREQ(text.str(), "value");
    text = "old";
    EXPECT_EQ(ReadRegistryString(software, belowSoftware.c_str(), "Name", text), 0);
    EXPECT_STREQ(text.str(), "value");
    text = "old";
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, scratch.path("Missing").c_str(), "Name", text), -1);
    EXPECT_STREQ(text.str(), "");
    text = "old";
    // A closed record as parent fails and empties the text.
    EXPECT_EQ(ReadRegistryString(DRegistryKey(), belowSoftware.c_str(), "Name", text), -1);
    EXPECT_STREQ(text.str(), "");
    uint32 number = 9;
    // A REG_SZ does not read as a DWORD, and the number keeps its sentinel.
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, scratch.path().c_str(), "Name", &number), -1);
    EXPECT_EQ(number, 9u);
}

// ---- Every view at once ----

class RegistryAllViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(machine32.created());
        ASSERT_TRUE(machine64.created());
    }
    // Looks the value up at that key's path through the chosen view.
    bool valueIn(const ThrowawayKey& key, REGSAM view, const char* name) const
    {
        return ValueExists(HKEY_LOCAL_MACHINE, key.path(), name, view);
    }

    // One throwaway path made in both views of the machine's software key.
    ThrowawayKey machine32 {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY};
    // machine32 and machine64 are separate keys. Each exists only in its own view, as the
    // ClearValue test below checks.
    ThrowawayKey machine64 {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY};
};

TEST_F(RegistryAllViews, SetValueWritesInEveryView)
{
    // machine64's path made in the 32-bit view too.
    const ThrowawayKey twin(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, machine64.name());
    // twin gives machine64's path a key in the 32-bit view too, so the path exists in both views
    // before SetValue_3264 writes there.
    ASSERT_TRUE(twin.created());
    const std::string path = machine64.path();
    EXPECT_EQ(SetValue_3264(HKEY_LOCAL_MACHINE, path.c_str(), "Both", "yes"), 0);
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, path, "Both", KEY_WOW64_32KEY));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, path, "Both", KEY_WOW64_64KEY));
    // A blank path makes SetValue_3264 fail.
    EXPECT_EQ(SetValue_3264(HKEY_LOCAL_MACHINE, "  ", "Both", "yes"), -1);
}

TEST_F(RegistryAllViews, ClearValueDeletesTheValueInEachViewThroughThatView)
{
    TestFolder folder;
    LogCapture capture(folder);
    machine32.setRaw("Only32", REG_SZ, Utf16Bytes(std::wstring(L"x\0", 2)));
    machine64.setRaw("Only64", REG_SZ, Utf16Bytes(std::wstring(L"x\0", 2)));
    // Each value exists in one view only. ClearValue_3264 still returns 0 for each, deleting the
    // value where the key is and logging the failed open in the other view.
    EXPECT_EQ(ClearValue_3264(HKEY_LOCAL_MACHINE, machine32.path().c_str(), "Only32"), 0);
    EXPECT_EQ(ClearValue_3264(HKEY_LOCAL_MACHINE, machine64.path().c_str(), "Only64"), 0);
    EXPECT_FALSE(valueIn(machine32, KEY_WOW64_32KEY, "Only32"));
    EXPECT_FALSE(valueIn(machine64, KEY_WOW64_64KEY, "Only64"));
    EXPECT_EQ(capture.count("ClearValue_3264 " + machine32.path() + " Only32"), 1);
    EXPECT_EQ(capture.count("Deleted value ok Only32"), 1);
    EXPECT_EQ(capture.count("Deleted value ok Only64"), 1);
    // machine32's path is missing from the 64-bit view and machine64's from the 32-bit view.
    EXPECT_EQ(capture.count("openrw64 failed 2 (0x2)"), 1);
    EXPECT_EQ(capture.count("openrw32 failed 2 (0x2)"), 1);
    // The failed opens do not create the missing path in the other view.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, machine32.path(), KEY_WOW64_64KEY));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, machine64.path(), KEY_WOW64_32KEY));
}

TEST_F(Registry, ClearValueUnderAMissingPathLeavesThePathMissing)
{
    TestFolder folder;
    LogCapture capture(folder);
    const std::string missing = scratch.path("Missing\\Deeper");
    // Under a missing path, nothing is deleted and -1 comes back, with a plain path and name or
    // with a root-named path and a null name alike.
    EXPECT_EQ(ClearValue_3264(HKEY_CURRENT_USER, missing.c_str(), "Value"), -1);
    EXPECT_EQ(ClearValue_3264(HKEY_CURRENT_USER, ("HKEY_CURRENT_USER\\" + missing).c_str(), nullptr), -1);
    for (REGSAM view : {0, KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, scratch.path("Missing"), view));
    // No RegDeleteValue is tried, and each of the two calls logs one failed 32-bit open.
    EXPECT_EQ(capture.count("RegDeleteValue failed"), 0);
    EXPECT_EQ(capture.count("openrw32 failed 2 (0x2)"), 2);
}

TEST_F(Registry, ClearValueWithoutANameClearsTheDefaultValue)
{
    DRegistryKey key = openScratch();
    key.writeString(nullptr, "default");
    key.writeString("Named", "kept");
    // A null name removes only the default value, and the named value stays.
    EXPECT_EQ(ClearValue_3264(HKEY_CURRENT_USER, scratch.path().c_str(), nullptr), 0);
    DString text;
    EXPECT_EQ(key.readDefaultString(text), -1);
    EXPECT_EQ(key.readString("Named", text), 0);
}

// ---- Deleting trees ----

TEST_F(Registry, DeleteRegistryTreeRemovesANestedTree)
{
    DRegistryKey key;
    // Values at several depths need the delete to reach the leaves. Sibling shows that only the
    // named tree goes.
    for (const char* sub : {"Tree\\A\\B\\C", "Tree\\A\\D", "Tree\\E"}) {
        ASSERT_EQ(key.openrw(HKEY_CURRENT_USER, scratch.path(sub).c_str()), 0);
        key.writeString("V", "x");
    }
    ASSERT_EQ(key.openrw(HKEY_CURRENT_USER, scratch.path("Sibling").c_str()), 0);
    key.close();
    // DeleteRegistryTree returns a Win32 error code, with 0 for success.
    EXPECT_EQ(DeleteRegistryTree(scratch.key(), L"Tree"), 0u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, scratch.path("Tree")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, scratch.path("Sibling")));
    // A path of several key names deletes its last key.
    ASSERT_EQ(key.openrw(HKEY_CURRENT_USER, scratch.path("P\\Q\\R").c_str()), 0);
    key.close();
    // A path of several levels, relative to HKEY_CURRENT_USER, removes Q and everything beneath it
    // but keeps P.
    EXPECT_EQ(DeleteRegistryTree(HKEY_CURRENT_USER, DWString(scratch.path("P\\Q").c_str()).str()), 0u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, scratch.path("P\\Q")));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, scratch.path("P")));
}

TEST_F(Registry, DeleteRegistryTreeReportsTheFailingStep)
{
    // An empty or null name gives ERROR_BADKEY, and a missing name gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(DeleteRegistryTree(scratch.key(), L""), static_cast<uint32>(ERROR_BADKEY));
    EXPECT_EQ(DeleteRegistryTree(scratch.key(), nullptr), static_cast<uint32>(ERROR_BADKEY));
    EXPECT_EQ(DeleteRegistryTree(scratch.key(), L"Missing"), static_cast<uint32>(ERROR_FILE_NOT_FOUND));
    // The scratch key itself is still there, so neither the empty nor the null name deleted the
    // parent key.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, scratch.path()));
}

} // namespace
