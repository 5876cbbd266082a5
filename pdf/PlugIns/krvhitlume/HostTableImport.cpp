/*
 * Decides which version of a viewer table to import. It first tries a direct query with the
 * version read back when the support table is new enough, and otherwise walks the known versions
 * in descending order. A table found by the query whose version cannot be told is held back, and
 * is used only when the walk finds nothing at or above the request.
 */
#include "HostTableImport.h"

HostTableSource::~HostTableSource() = default;

namespace {

const uint32 kFallbackVersions[] = {0x50001, 0x50000, 0x40005, 0x40000, 0x20003, 0x20002, 0x20001};
const uint32 kVersionQueryMinimum = 0x60000;

} // namespace

bool ImportHostTable(HostTableSource& source, uint32 supportVersion, const char* name, uint32 versionRequested,
                     uint32& versionObtained, void*& table)
{
    versionObtained = 0;
    table = nullptr;
    void* versionUnknownTable = nullptr;
    if (supportVersion >= kVersionQueryMinimum) {
        void* found = source.getTable(name, versionRequested);
        if (found != nullptr) {
            const uint32 version = source.tableVersion(found);
            if (version != kUnknownTableVersion) {
                if (version == 0)
                    return false;
                table = found;
                versionObtained = version;
                return true;
            }
            versionUnknownTable = found;
        }
    }
    // The walk stops at the first version below the request: a request of 0x40000 tries 0x50001,
    // 0x50000, 0x40005 and 0x40000, then stops at 0x20003.
    for (const uint32 version : kFallbackVersions) {
        if (version < versionRequested) {
            if (versionUnknownTable != nullptr) {
                table = versionUnknownTable;
                versionObtained = version;
                return true;
            }
            return false;
        }
        void* found = source.getTable(name, version);
        if (found != nullptr) {
            table = found;
            versionObtained = version;
            return true;
        }
    }
    return false;
}
