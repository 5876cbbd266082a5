/*
 * Looks up the engine library's exported functions by name and stores their addresses in a table
 * laid out as the engine expects. kEntryNames and entries share one index, so each name must sit
 * at its slot's position. bind fills the table and counts what it found. missingEntries then lists
 * the names left unresolved.
 */
#include "EngineEntryPoints.h"

#include "DynamicLib.h"

#include <cstddef>
#include <cstring>

#if KRV_POINTERS_64
static_assert(sizeof(EngineEntryPoints) == 1056, "engine layout");
// 57 pointer slots after offset 8 put reserved464 at 8+57*8=464 with 8-byte pointers and at
// 8+57*4=236 with 4-byte ones.
static_assert(offsetof(EngineEntryPoints, entries) == 8 &&
                  offsetof(EngineEntryPoints, reserved464) == 464,
              "engine layout");
#else
static_assert(sizeof(EngineEntryPoints) == 828, "engine layout");
static_assert(offsetof(EngineEntryPoints, entries) == 8 &&
                  offsetof(EngineEntryPoints, reserved464) == 236,
              "engine layout");
#endif

const char* const EngineEntryPoints::kEntryNames[kEntryCount] = {
    "krvsDoIndexJob", "krvsMergeIndexes", "krvsDoSearchJob", "krvsGetIndexInfo", "krvsVersion",
    "krvsVersionEx", "krvsDoInit", "krvsDoShutDown", "krvsDoGetFileText", "krvsDebugLog",
    "krvsDebugLogEx", "krvsAddToLog", "krvsSetOptions", "krvsGetOptions", "krvsDeleteIndex",
    "krvsRunScript", "krvsMapHitsInFile", "krvsConvertFile", "krvsGetIndexList",
    "krvsConvertFile2", "krvSR_Alloc", "krvSR_Free", "krvSR_Copy", "krvSR_GetDocInfo",
    "krvSR_SetDocInfo", "krvSR_SetSortKey", "krvSR_GetDocInfoStrings", "krvSR_GetCounts",
    "krvSR_GetSearchRequest", "krvSR_Sort", "krvSR_MakeReport", "krvSR_MakePdfHighlightFile",
    "krvSR_MakePdfWebHighlightFile", "krvSR_ReadDocInfo", "krvSR_Serialize",
    "krvSR_SerializeAsXml", "krvSR_SerializeFromXml", "krvSR_LogDocInfo", "krvSR_UnionWith",
    "krvSR_IntersectionOf", "krvSR_UrlDecodeItem", "krvSR_UrlEncodeItem",
    "krvSR_UrlEncodeItem2", "krvSR_GetSearchDate", "krvSR_AddItem", "krvSR_AddItems",
    "krvSR_GetSearchFlags", "krvSR_SetSelections", "krvSR_GetSelections", "krvsGetOptions2",
    "krvsSetOptions2", "krvsVerifyIndex", "krvsConvertPath", "krvsConvertPath2",
    "krvSF_AddIndex", "krvSF_Alloc", "krvSF_Free",
};

void BindEngineEntry(HMODULE engine, const char* name, void** slot)
{
    // The library's lookup tries the same four spellings of a name.
    const DynamicLib module(engine);
    *slot = module.getProcAddress(name, true);
}

EngineEntryPoints::EngineEntryPoints()
{
    // Every entry starts null, and then the size field records the structure's own size.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    structSize = static_cast<int32>(sizeof(*this));
}

int EngineEntryPoints::bind(HMODULE engine)
{
    *this = EngineEntryPoints();
    int found = 0;
    for (int i = 0; i < kEntryCount; ++i) {
        BindEngineEntry(engine, kEntryNames[i], &entries[i]);
        if (entries[i])
            ++found;
    }
    // The count found is at most kEntryCount; when all 57 are found, missingEntries is empty.
    return found;
}

std::vector<const char*> EngineEntryPoints::missingEntries() const
{
    std::vector<const char*> missing;
    for (int i = 0; i < kEntryCount; ++i) {
        if (!entries[i])
            missing.push_back(kEntryNames[i]);
    }
    return missing;
}
