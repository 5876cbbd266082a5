#pragma once
// The engine's description of a found document, as far as its naming uses it, and the table of
// item records in a sortable order.

#include "Types.h"

// File type ids the naming looks at.
constexpr int kEngineTypeRtf = 212;
constexpr int kEngineTypeHtml = 226;
constexpr int kEngineTypePdf = 227;
constexpr int kEngineTypeDatabaseRecord = 232;

struct EngineDocItem {
    uint8 leading[8];
    const char* fileName; // for items inside containers a composite name
    const char* title;
    const char* secondText;
    uint8 area32[64];
    int32 fileTypeId;
    uint8 area100[20];
    const char* furtherText;

    // The file's name part (of a composite name only what follows the last '|'), or for a PDF
    // or HTML item whose switch is set its title, when that is not blank and is not the whole
    // file name apart from case.
    const char* displayName(bool titleForPdf, bool titleForHtml) const;
    // The title of a PDF or HTML item whose switch is clear, when it is not blank; else the
    // second display text.
    const char* titleText(bool titleForPdf, bool titleForHtml) const;
    // The name of the item's file type; an RTF item inside a container is a database record.
    const char* fileTypeName() const;
};

// A plain 796-byte item record, zero-filled when made.
struct EngineItem {
    uint8 bytes[796];
};

// Items and the order in which they are read: at(i) is items[order[i]], so sorting moves only
// the order slots.
struct EngineItemTable {
    explicit EngineItemTable(int32 n);
    ~EngineItemTable() { resize(0); }
    EngineItemTable(const EngineItemTable&) = delete;
    EngineItemTable& operator=(const EngineItemTable&) = delete;

    // Frees both arrays, then makes n zero-filled items and n order slots (set to 0); the used
    // count is kept. std::bad_alloc when they cannot be allocated.
    void resize(int32 n);
    // The source's used count, allocated count, items and order slots.
    void copyFrom(const EngineItemTable& source);
    // Null for i outside the used items or an order slot outside the items.
    EngineItem* at(int32 i) const;
    void resetUsed() { used = 0; }

    EngineItem* items = nullptr;
    int32* order = nullptr;
    int32 allocated = 0;
    int32 used = 0;
};
