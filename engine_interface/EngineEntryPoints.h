#pragma once
// The table of the engine library's entry points, found by name in a loaded engine module. The
// slots hold addresses only; a caller casts a slot to the entry's signature and tests it for
// null before calling through it.

#include "Types.h"

#include <vector>

#include <windows.h>

// Stores in slot the address of name's export, tried as name, "_name", "NAME" and "_NAME";
// null when the module exports none of them.
void BindEngineEntry(HMODULE engine, const char* name, void** slot);

struct EngineEntryPoints {
    static constexpr int kEntryCount = 57;
    // The entry names in slot order.
    static const char* const kEntryNames[kEntryCount];

    // Zero-filled, size field 1056.
    EngineEntryPoints();
    // Starts from an empty table and binds every entry of engine (which the caller keeps
    // loaded while the table is used). Returns the number of entries found: 0 means the module
    // is not the engine library (or too old to export these names).
    int bind(HMODULE engine);
    // The names of the entries whose slot is null.
    std::vector<const char*> missingEntries() const;

    void* slot(int index) const { return entries[index]; }

    int32 structSize;
    uint8 reserved4[4];
    void* entries[kEntryCount];
    uint8 reserved464[592];
};
