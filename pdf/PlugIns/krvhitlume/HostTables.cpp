/*
 * Imports the viewer's host tables into the plug-in's globals at set-up. ViewerTableSource runs
 * each extension-manager call inside a host frame, so a raised viewer error reads as a missing
 * table or an unknown version, and ImportHostTable picks the version. The support table is probed
 * first, because the version it leaves in the plug-in state decides how every later import is
 * done, the support table's own import included.
 */
#include "HostTables.h"

#include "HostFrame.h"
#include "HostTableImport.h"
#include "PluginState.h"

namespace {

struct TableImport {
    const char* name;
    ASUns32 versionRequested;
    HostTable* table;
    ASUns32 versionObtained;
};

// Imports run top to bottom, and the first failure stops the rest, leaving later globals
// untouched.
TableImport g_imports[] = {
    {KRV_TABLE_CORE, 0x50000, &gCoreTable, 0},
    {KRV_TABLE_COS, 0x60000, &gCosTable, 0},
    {KRV_TABLE_PDMODEL, 0x60000, &gPDModelTable, 0},
    {KRV_TABLE_PDFEDITWRITE, 0x60000, &gPDFEditWriteTable, 0},
    {KRV_TABLE_PDFEDITREAD, 0x60000, &gPDFEditReadTable, 0},
    {KRV_TABLE_PDSYSFONT, 0x40000, &gPDSysFontTable, 0},
    {KRV_TABLE_PAGEPDECONTENT, 0x60000, &gPagePDEContentTable, 0},
    {KRV_TABLE_ACROVIEW, 0x60000, &gAcroViewTable, 0},
    {KRV_TABLE_PDSWRITE, 0x60000, &gPDSWriteTable, 0},
    {KRV_TABLE_PDSREAD, 0x60000, &gPDSReadTable, 0},
    {KRV_TABLE_WIN, 0x50000, &gWinTable, 0},
    {KRV_TABLE_ASEXTRA, 0x60000, &gASExtraTable, 0},
};

const ASUns32 kSupportVersionAsked = 0x60000;
const ASUns32 kSupportVersionImported = 0x80000;

// The viewer's extension manager; a raise reads as no table, or as an unknown version.
class ViewerTableSource : public HostTableSource {
public:
    void* getTable(const char* name, uint32 version) override
    {
        HostTable table = nullptr;
        RunInHostFrame([&table, name, version] { table = ASExtensionMgrGetHFT(ASAtomFromString(name), version); });
        // const is dropped only to fit the void* interface; Import casts the pointer back to
        // HostTable.
        return const_cast<_t_HostTable*>(table);
    }
    uint32 tableVersion(void* table) override
    {
        ASUns32 version = kHostTableVersionUnknown;
        HostTable hostTable = static_cast<HostTable>(table);
        const ASErrorCode error = RunInHostFrame([&version, hostTable] { version = ASGetHostTableVersion(hostTable); });
        // A raise returns the unknown-version answer, which sends ImportHostTable to its fallback
        // versions.
        return error == kASErrNone ? version : kHostTableVersionUnknown;
    }
};

bool Import(ViewerTableSource& source, const char* name, ASUns32 versionRequested, HostTable& table, ASUns32& obtained)
{
    void* found = nullptr;
    const bool ok = ImportHostTable(source, ThePluginState().acroSupportVersion, name, versionRequested, obtained, found);
    table = static_cast<HostTable>(found);
    return ok;
}

} // namespace

bool ImportHostTables(HostTable coreTable)
{
    PluginState& state = ThePluginState();
    gCoreTable = coreTable;
    state.coreVersion = 0x20000;
    // Cleared first so a failed run does not leave versions from an earlier one.
    for (TableImport& entry : g_imports)
        entry.versionObtained = 0;

    ViewerTableSource source;
    state.acroSupportVersion = 0;
    // acroSupportVersion, which Import reads next, is set here. It stays 0 when the probe finds
    // nothing, so the support table is then imported through the fallback versions only.
    if (void* support = source.getTable(KRV_TABLE_ACROSUPPORT, kSupportVersionAsked)) {
        gAcroSupportTable = static_cast<HostTable>(support);
        state.acroSupportVersion = kSupportVersionAsked;
        state.acroSupportVersion = source.tableVersion(support);
    }
    HostTable support = nullptr;
    ASUns32 supportVersion = 0;
    if (!Import(source, KRV_TABLE_ACROSUPPORT, kSupportVersionImported, support, supportVersion))
        return false;
    gAcroSupportTable = support;
    // The version actually obtained replaces the probed one, and every entry of g_imports is
    // imported against it.
    state.acroSupportVersion = supportVersion;

    for (TableImport& entry : g_imports) {
        HostTable table = nullptr;
        // versionObtained is written even on failure, while the global is assigned only when the
        // import succeeds.
        if (!Import(source, entry.name, entry.versionRequested, table, entry.versionObtained))
            return false;
        *entry.table = table;
    }
    return true;
}
