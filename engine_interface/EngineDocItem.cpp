/*
 * Gives names, titles and type names for the engine's document items, and keeps a table of
 * fixed-size item records read through an order array. The static assertions tie both structures
 * to the engine's memory layout.
 */
#include "EngineDocItem.h"

#include "EngineErrors.h"
#include "EngineStructures.h"
#include "TextCompare.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if KRV_POINTERS_64
// The offsets follow from the fields: 8 leading bytes, then three pointers at 8, 16 and 24, then
// 64 bytes up to fileTypeId at 96, then 4 plus 20 bytes up to furtherText at 120.
static_assert(offsetof(EngineDocItem, fileName) == 8 && offsetof(EngineDocItem, title) == 16 &&
                  offsetof(EngineDocItem, secondText) == 24 &&
                  offsetof(EngineDocItem, fileTypeId) == 96 &&
                  offsetof(EngineDocItem, furtherText) == 120,
              "engine layout");
#else
// With 4-byte pointers the same fields sit at 8, 12 and 16, then 20+64=84 and 84+4+20=108.
static_assert(offsetof(EngineDocItem, fileName) == 8 && offsetof(EngineDocItem, title) == 12 &&
                  offsetof(EngineDocItem, secondText) == 16 &&
                  offsetof(EngineDocItem, fileTypeId) == 84 &&
                  offsetof(EngineDocItem, furtherText) == 108,
              "engine layout");
#endif
static_assert(sizeof(EngineItem) == 796, "engine layout");

const char* EngineDocItem::displayName(bool titleForPdf, bool titleForHtml) const
{
    // Falls back to the whole file name when no name part is found.
    const char* name = FileNamePart(fileName);
    if (!name)
        name = fileName;
    if (name && std::strchr(name, '>') && std::strchr(name, '|'))
        name = std::strrchr(name, '|') + 1;
    const bool titleWanted = (fileTypeId == kEngineTypePdf && titleForPdf) ||
                             (fileTypeId == kEngineTypeHtml && titleForHtml);
    // A title equal to the file name apart from case is not used as the name.
    const bool titleUsable =
        !IsBlankText(title) && (!fileName || CompareNoCase(title, fileName) != 0);
    return titleWanted && titleUsable ? title : name;
}

const char* EngineDocItem::titleText(bool titleForPdf, bool titleForHtml) const
{
    const bool titleWanted = (fileTypeId == kEngineTypePdf && !titleForPdf) ||
                             (fileTypeId == kEngineTypeHtml && !titleForHtml);
    // The switches work the other way round from displayName: a title not shown as the name is
    // shown here.
    return titleWanted && !IsBlankText(title) ? title : secondText;
}

const char* EngineDocItem::fileTypeName() const
{
    // An RTF item whose name holds '|' is reported as a database record.
    if (fileTypeId == kEngineTypeRtf && fileName && std::strchr(fileName, '|'))
        return EngineFileTypeName(kEngineTypeDatabaseRecord);
    return EngineFileTypeName(fileTypeId);
}

EngineItemTable::EngineItemTable(int32 n)
{
    resize(n);
}

void EngineItemTable::resize(int32 n)
{
    delete[] items;
    delete[] order;
    items = nullptr;
    order = nullptr;
    allocated = 0;
    if (n <= 0)
        return;
    // The () value-initializes the arrays, so every record byte and every order slot starts at 0.
    items = new EngineItem[static_cast<size_t>(n)]();
    order = new int32[static_cast<size_t>(n)]();
    allocated = n;
}

void EngineItemTable::copyFrom(const EngineItemTable& source)
{
    if (&source == this)
        return;
    // used is set before resize because resize keeps it.
    used = source.used;
    resize(source.allocated);
    if (allocated > 0) {
        std::copy(source.items, source.items + allocated, items);
        std::copy(source.order, source.order + allocated, order);
    }
}

EngineItem* EngineItemTable::at(int32 i) const
{
    if (i < 0 || i >= used || i >= allocated)
        return nullptr;
    const int32 slot = order[i];
    return slot >= 0 && slot < allocated ? &items[slot] : nullptr;
}
