/*
 * Wraps registry calls whose result sizes are known only after the call. Each call loops, growing
 * its buffer on ERROR_MORE_DATA, and fills the caller's objects only on success. RegistryValue's
 * decoders share unitsWithNuls, whose two extra NUL units give text and multi-string parsing a
 * terminator even when the stored data lacks one.
 */
#include "RegistryCalls.h"

#include <cstring>

namespace {

// The first buffers; a larger need is met by growing.
const DWORD kFirstDataBytes = 256;
const DWORD kFirstNameUnits = 256;

// The size to ask with next: what Windows reported, or twice the old size when it reported
// nothing larger.
DWORD NextSize(DWORD reported, DWORD current)
{
    // Guarantees progress. Example: reported 600 with current 256 gives 600; reported 0 gives 512.
    return reported > current ? reported : current * 2;
}

} // namespace

std::vector<wchar_t> RegistryValue::unitsWithNuls() const
{
    const size_t count = bytes.size() / sizeof(wchar_t);
    // Example: 7 bytes give 3 full units, in a vector of 5 whose last two are NUL.
    std::vector<wchar_t> units(count + 2, L'\0');
    if (count > 0)
        std::memcpy(units.data(), bytes.data(), count * sizeof(wchar_t));
    return units;
}

void RegistryValue::getText(DWString& text) const
{
    const std::vector<wchar_t> units = unitsWithNuls();
    // WideTextLength stops at the first NUL, at worst one of the two added.
    text.assign(units.data(), static_cast<ptrdiff_t>(WideTextLength(units.data())));
}

void RegistryValue::getItems(DWStringList& items) const
{
    const std::vector<wchar_t> units = unitsWithNuls();
    // The two added NULs are excluded; empty data clears the list.
    const ptrdiff_t count = static_cast<ptrdiff_t>(units.size()) - 2;
    if (count > 0)
        items.assignMultiString(units.data(), count);
    else
        items.clear();
}

uint32 RegistryValue::getDword() const
{
    uint32 number = 0;
    if (!bytes.empty())
        std::memcpy(&number, bytes.data(), bytes.size() < sizeof number ? bytes.size() : sizeof number);
    return number;
}

LONG QueryRegistryValue(HKEY key, const wchar_t* name, RegistryValue& value)
{
    std::vector<uint8> data(kFirstDataBytes);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        // On ERROR_MORE_DATA, size holds the needed byte count; on success it holds the actual
        // count.
        const LONG status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            data.resize(NextSize(size, static_cast<DWORD>(data.size())));
            continue;
        }
        if (status == ERROR_SUCCESS) {
            data.resize(size);
            value.type = type;
            // The swap hands the buffer over without a copy and leaves value untouched on failure.
            value.bytes.swap(data);
        }
        return status;
    }
}

LONG EnumRegistrySubkey(HKEY key, DWORD index, DWString& name)
{
    std::vector<wchar_t> buffer(kFirstNameUnits);
    for (;;) {
        DWORD units = static_cast<DWORD>(buffer.size());
        const LONG status = RegEnumKeyExW(key, index, buffer.data(), &units, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {
            // The name's length is not reported here.
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status == ERROR_SUCCESS)
            name.assign(buffer.data(), static_cast<ptrdiff_t>(units));
        return status;
    }
}

LONG EnumRegistryValue(HKEY key, DWORD index, DWString& name, RegistryValue& value)
{
    // Start from the largest name and value the key holds now; growing covers later changes.
    DWORD longestName = 0;
    DWORD largestData = 0;
    // The result is ignored; failure leaves both sizes 0. Example: longestName 0 gives NextSize(1,
    // 128) = 256 units; largestData 1000 gives 1000 bytes.
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                     &largestData, nullptr, nullptr);
    std::vector<wchar_t> nameBuffer(NextSize(longestName + 1, kFirstNameUnits / 2));
    std::vector<uint8> data(NextSize(largestData, kFirstDataBytes / 2));
    for (;;) {
        DWORD units = static_cast<DWORD>(nameBuffer.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LONG status = RegEnumValueW(key, index, nameBuffer.data(), &units, nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            // Either buffer may be the short one, and the name's need is not always reported.
            nameBuffer.resize(nameBuffer.size() * 2);
            // Grows data by the reported size when larger, else doubles it.
            data.resize(NextSize(size, static_cast<DWORD>(data.size())));
            continue;
        }
        if (status == ERROR_SUCCESS) {
            name.assign(nameBuffer.data(), static_cast<ptrdiff_t>(units));
            data.resize(size);
            value.type = type;
            value.bytes.swap(data);
        }
        return status;
    }
}
