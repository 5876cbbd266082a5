/*
 * Holds the texts of the seven known feature switches and copies them into the first slots of a
 * table whose switches all start off. It lists the slots as lines and decides the 64-bit indexer
 * default from the memory size.
 */
#include "FeatureSwitches.h"

namespace {

struct SwitchText {
    const char* prefix;
    const char* caption;
};

const SwitchText kSwitchTexts[] = {
    {"A64_", "Automatically use 64-bit indexer when possible"},
    {"MTX_", "Multithreaded Indexing"},
    {"FPDF_", "Formatted PDF view"},
    {"DBGATR_", "Generate debug attributes when indexing"},
    {"MTDBG_", "Multithreaded Indexing Debug Mode"},
    {"XRES_", "New search results"},
    {"XPS_", "Sleep blocking"},
};

const int64 kMinimumGiBFor64BitIndexer = 15;

} // namespace

void FeatureSwitch::appendText(DString& out) const
{
    out.append(prefix ? prefix : "(null) ");
    out.append(on ? '1' : '0');
    if (caption) {
        out.append(' ');
        out.append(caption);
    }
}

FeatureSwitchTable::FeatureSwitchTable()
{
    // Slots fill in table order; the eighth keeps null texts, so listing all shows it as "(null)
    // 0".
    int slot = 0;
    for (const SwitchText& text : kSwitchTexts) {
        slots[slot].prefix = text.prefix;
        slots[slot].caption = text.caption;
        ++slot;
    }
}

void FeatureSwitchTable::listText(DString& out, bool all) const
{
    out.clear();
    for (const FeatureSwitch& item : slots) {
        if (all || item.on)
            item.appendText(out);
        // The line break is added for every slot, so a slot left out still yields an empty line.
        out.append("\r\n");
    }
}

int64 WholeGiB(uint64 bytes)
{
    // Shifting by 30 truncates: 16 GiB less one byte gives 15.
    return static_cast<int64>(bytes >> 30);
}

bool Use64BitIndexerFor(bool windows64Bit, int64 memoryGiB)
{
    return windows64Bit && memoryGiB >= kMinimumGiBFor64BitIndexer;
}
