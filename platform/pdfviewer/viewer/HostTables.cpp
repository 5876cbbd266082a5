/*
 * Builds the host function tables from the same X-macro lists that declare the Host_ functions, so
 * each array's entry order follows its list's selector order. Each served name pairs with a
 * _t_HostTable; several names are known but served as empty tables (count 0, no entries).
 * ServeHostTable looks a table up by name and applies the script's switches and the version limit.
 * ReportedTableVersion maps a table pointer back to its name to answer version queries, again
 * through the switches.
 */
#include "HostTables.h"

#include "HostFunctions.h"

#include <cstring>

namespace {

// Each function is first cast to its own Proc type, so a Host_ function whose signature differs
// from that type fails to compile; only then is it turned into void*.
#define KRV_TABLE_ENTRY(ret, name, params, args)                                               \
    reinterpret_cast<void*>(static_cast<name##Proc>(&Host_##name)),
void* const coreEntries[] = {KRV_CORE_FUNCTIONS(KRV_TABLE_ENTRY)};
void* const acroSupportEntries[] = {KRV_ACROSUPPORT_FUNCTIONS(KRV_TABLE_ENTRY)};
void* const acroViewEntries[] = {KRV_ACROVIEW_FUNCTIONS(KRV_TABLE_ENTRY)};
void* const pdModelEntries[] = {KRV_PDMODEL_FUNCTIONS(KRV_TABLE_ENTRY)};
#undef KRV_TABLE_ENTRY
// Only the Core and AcroView arrays have their lengths checked against the selector counts here.
static_assert(sizeof coreEntries / sizeof coreEntries[0] == kCoreSelectorCount, "Core");
static_assert(sizeof acroViewEntries / sizeof acroViewEntries[0] == kAcroViewSelectorCount,
              "AcroView");

struct ServedTable {
    const char* name;
    _t_HostTable table;
};

// Core must stay first: CoreHostTable returns entry 0. Names are matched with strcmp, so this
// array is the full list IsHostTableName accepts.
ServedTable servedTables[] = {
    {KRV_TABLE_CORE, {kCoreSelectorCount, coreEntries}},
    {KRV_TABLE_ACROSUPPORT, {kAcroSupportSelectorCount, acroSupportEntries}},
    {KRV_TABLE_COS, {0, nullptr}},
    {KRV_TABLE_PDMODEL, {kPDModelSelectorCount, pdModelEntries}},
    {KRV_TABLE_PDFEDITWRITE, {0, nullptr}},
    {KRV_TABLE_PDFEDITREAD, {0, nullptr}},
    {KRV_TABLE_PDSYSFONT, {0, nullptr}},
    {KRV_TABLE_PAGEPDECONTENT, {0, nullptr}},
    {KRV_TABLE_ACROVIEW, {kAcroViewSelectorCount, acroViewEntries}},
    {KRV_TABLE_PDSWRITE, {0, nullptr}},
    {KRV_TABLE_PDSREAD, {0, nullptr}},
    {KRV_TABLE_WIN, {0, nullptr}},
    {KRV_TABLE_ASEXTRA, {0, nullptr}},
};

// Linear search by exact name; nullptr for a name not in servedTables.
const ServedTable* FindTable(const char* name)
{
    for (const ServedTable& served : servedTables) {
        if (std::strcmp(served.name, name) == 0)
            return &served;
    }
    return nullptr;
}

}  // namespace

HostTable CoreHostTable()
{
    return &servedTables[0].table;
}

// Null when the name is unknown, when "missing-table" named it, or when the version asked for is
// above kServedTableVersion; e.g. asking for 0x90000 gets null, while 0x80000 or lower gets the
// table. An empty table is still returned, with count 0.
HostTable ServeHostTable(const ViewerSettings& settings, const char* name, ASUns32 version)
{
    const ServedTable* served = FindTable(name);
    if (served == nullptr || settings.missingTables.find(name) != settings.missingTables.end()
        || version > kServedTableVersion)
        return nullptr;
    return &served->table;
}

// Finds the table by address, not name, then uses a "table-version" override for that name if
// there is one; e.g. after "table-version Core 5" the Core table reports 5.
ASUns32 ReportedTableVersion(const ViewerSettings& settings, HostTable table)
{
    for (const ServedTable& served : servedTables) {
        if (&served.table != table)
            continue;
        auto changed = settings.reportedVersions.find(served.name);
        return changed == settings.reportedVersions.end() ? kServedTableVersion : changed->second;
    }
    return 0;
}

bool IsHostTableName(const std::string& name)
{
    return FindTable(name.c_str()) != nullptr;
}
