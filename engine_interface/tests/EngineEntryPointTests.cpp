/*
 * Tests EngineEntryPoints, a 1056-byte table of 57 named function slots. bind fills it from a
 * loaded module by looking up each name in kEntryNames, and returns how many it found. Slot i lies
 * at byte offset 8 + 8*i, so "krvsConvertFile2" at offset 160 is slot 19. The binding tests load
 * standinengine.dll from the program folder, which provides four of the names, each returning a
 * distinct number.
 */
#include "EngineEntryPoints.h"

#include "DString.h"
#include "DWString.h"
#include "FileSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The stand-in engine, loaded from the tests' folder for one test.
class StandInEngine {
public:
    StandInEngine()
    {
        // LoadLibraryW needs a wide path; the module stays null when the file cannot be loaded,
        // which the tests assert against.
        DString path;
        GetProgramFolder(path);
        path.appendPath("standinengine.dll");
        module_ = LoadLibraryW(DWString(path.str()).str());
    }
    ~StandInEngine()
    {
        if (module_)
            FreeLibrary(module_);
    }
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

int CallSlot(void* slot)
{
    // Calls the slot as a function that takes no arguments and returns int.
    return reinterpret_cast<int (*)()>(slot)();
}

int SlotOf(const char* name)
{
    for (int i = 0; i < EngineEntryPoints::kEntryCount; ++i) {
        if (std::strcmp(EngineEntryPoints::kEntryNames[i], name) == 0)
            return i;
    }
    return -1;
}

bool TailIsZero(const EngineEntryPoints& table)
{
    // bind must leave the reserved bytes after the slots and the outer reserved4 words at zero.
    for (uint8 b : table.reserved464) {
        if (b)
            return false;
    }
    return table.reserved4[0] == 0 && table.reserved4[3] == 0;
}

TEST(EngineEntryPoints, NewTableIsEmptyWithItsSize)
{
    const EngineEntryPoints table;
    EXPECT_EQ(table.structSize, 1056);
    EXPECT_EQ(table.missingEntries().size(), 57u);
    EXPECT_TRUE(TailIsZero(table));
    EXPECT_EQ(SlotOf("krvsDoIndexJob"), 0);
    EXPECT_EQ(SlotOf("krvsConvertFile2"), (160 - 8) / 8);
    EXPECT_EQ(SlotOf("krvSR_UnionWith"), (312 - 8) / 8);
    EXPECT_EQ(SlotOf("krvSF_Free"), (456 - 8) / 8);
}

TEST(EngineEntryPoints, BindsEverySpellingTheEngineExports)
{
    StandInEngine engine;
    ASSERT_NE(engine.get(), nullptr);
    EngineEntryPoints table;
    EXPECT_EQ(table.bind(engine.get()), 4);
    const struct {
        const char* name;
        int value;
    } found[] = {{"krvsDoIndexJob", 1}, {"krvsVersion", 2}, {"krvsDoInit", 3}, {"krvSF_Free", 4}};
    for (const auto& row : found) {
        void* slot = table.slot(SlotOf(row.name));
        ASSERT_NE(slot, nullptr) << row.name;
        EXPECT_EQ(CallSlot(slot), row.value) << row.name;
    }
    const auto missing = table.missingEntries();
    EXPECT_EQ(missing.size(), 53u);
    // The first name, in table order, that the module lacks.
    EXPECT_STREQ(missing[0], "krvsMergeIndexes");
    EXPECT_EQ(table.structSize, 1056);
    EXPECT_TRUE(TailIsZero(table));

    EngineEntryPoints copy = table;
    EXPECT_EQ(std::memcmp(&copy, &table, sizeof(table)), 0);
    // Binding the same module again must change no byte.
    EXPECT_EQ(table.bind(engine.get()), 4); // binding again gives the same table
    EXPECT_EQ(std::memcmp(&copy, &table, sizeof(table)), 0);
}

TEST(EngineEntryPoints, AModuleThatIsNotTheEngineBindsNothing)
{
    StandInEngine engine;
    ASSERT_NE(engine.get(), nullptr);
    EngineEntryPoints table;
    ASSERT_EQ(table.bind(engine.get()), 4);
    // No slot keeps an address from the module bound before.
    EXPECT_EQ(table.bind(GetModuleHandleW(L"kernel32.dll")), 0);
    EXPECT_EQ(table.missingEntries().size(), 57u);
    EXPECT_EQ(table.structSize, 1056);
    EXPECT_TRUE(TailIsZero(table));
}

} // namespace
