// DRegistryKey: reading, writing, deleting and enumerating values, and enumerating subkeys.
#include "DRegistryKey.h"

#include "CString.h"
#include "DebugLog.h"
#include "RegistryCalls.h"

#include <cstring>

namespace {

// The value, read whole; false when there is no key or the read fails.
bool QueryValue(HKEY key, const char* name, RegistryValue& value)
{
    // Converts the name to a wide string and reads the value's type and bytes in one call; a null
    // key fails before any registry call is made.
    return key && QueryRegistryValue(key, DWString(name).str(), value) == ERROR_SUCCESS;
}

// "dword:" and the number in 8 lower-case hexadecimal digits.
void AppendDwordText(DString& out, uint32 number)
{
    // The hex digits are left-padded with zeros to eight places: 0x1A gives "1a", then "0000001a",
    // so the text is "dword:0000001a".
    DString digits;
    digits.appendHex(number);
    digits.padLeft(8, '0');
    out << "dword:" << digits;
}

} // namespace

// ---- Reading ----

int DRegistryKey::readDword(const char* name, uint32* value)
{
    // Fails unless the value is REG_DWORD with exactly four bytes; on any failure *value is left
    // unchanged.
    RegistryValue data;
    if (!QueryValue(key_.get(), name, data) || data.type != REG_DWORD || data.bytes.size() != sizeof(uint32))
        return -1;
    *value = data.getDword();
    return 0;
}

// Reads the same four bytes as the unsigned form and reinterprets them, so 0xFFFFFFFF comes back
// as -1.
int DRegistryKey::readDword(const char* name, int32* value)
{
    uint32 number = 0;
    if (readDword(name, &number) != 0)
        return -1;
    *value = static_cast<int32>(number);
    return 0;
}

int DRegistryKey::readQword(const char* name, uint64* value)
{
    RegistryValue data;
    if (!QueryValue(key_.get(), name, data) || data.type != REG_QWORD || data.bytes.size() != sizeof(uint64))
        return -1;
    // Copies the eight bytes instead of casting the buffer, so its alignment does not matter; the
    // size test above keeps the copy in range.
    std::memcpy(value, data.bytes.data(), sizeof(uint64));
    return 0;
}

// Any non-zero DWORD reads as true; a value of another type fails and leaves *value unchanged.
int DRegistryKey::readBool(const char* name, bool* value)
{
    uint32 number = 0;
    if (readDword(name, &number) != 0)
        return -1;
    *value = number != 0;
    return 0;
}

int DRegistryKey::readString(const char* name, DString& out)
{
    // Cleared first, so every failure leaves out empty.
    out.clear();
    RegistryValue data;
    if (!QueryValue(key_.get(), name, data))
        return -1;
    DWString text;
    switch (data.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        data.getText(text);
        out.assignWide(text.str(), text.length());
        // Only REG_EXPAND_SZ text has its environment references expanded; REG_SZ text is kept as
        // stored.
        if (data.type == REG_EXPAND_SZ)
            out.expandEnvironment();
        return 0;
    case REG_DWORD:
        if (data.bytes.size() != sizeof(uint32))
            return -1;
        // The DWORD becomes text through a signed int, so values above 0x7FFFFFFF come out
        // negative.
        out.append(static_cast<int>(data.getDword()));
        return 0;
    case REG_MULTI_SZ: {
        DWStringList items;
        data.getItems(items);
        // The items are joined into one line with '|' between them and '"' as the quote character.
        items.join(text, L'|', L'"');
        out.assignWide(text.str(), text.length());
        return 0;
    }
    default:
        return -1;
    }
}

int DRegistryKey::readString(const char* name, CString& out)
{
    DString text;
    const int result = readString(name, text);
    // Assigned even on failure, where the inner call left the text empty; its result code is
    // passed on unchanged.
    out = DWString(text.str()).str();
    return result;
}

// Returns empty both for a missing value and for an empty one; callers that must tell them apart
// use readString.
CString DRegistryKey::getString(const char* name)
{
    CString text;
    readString(name, text);
    return text;
}

// A REG_SZ value becomes a one-item list and REG_MULTI_SZ gives its items; any other type fails
// with out empty.
int DRegistryKey::readStringList(const char* name, DWStringList& out)
{
    out.clear();
    RegistryValue data;
    if (!QueryValue(key_.get(), name, data))
        return -1;
    if (data.type == REG_SZ) {
        DWString text;
        data.getText(text);
        out.append(text.str(), text.length());
        return 0;
    }
    if (data.type == REG_MULTI_SZ) {
        data.getItems(out);
        return 0;
    }
    return -1;
}

int DRegistryKey::readDelimitedList(const char* name, DStringList& out)
{
    out.clear();
    DString text;
    if (readString(name, text) != 0)
        return -1;
    // The text comes from readString, so DWORD and multi-string values are tokenized too, with ",
    // " as the delimiters and '"' as the quote, matching what writeDelimitedList stores.
    out.appendQuotedTokens(text.str(), ", ", '"', false);
    return 0;
}

int DRegistryKey::readBinary(const char* name, std::vector<uint8>& out)
{
    RegistryValue data;
    if (!QueryValue(key_.get(), name, data))
        return -1;
    // Takes the bytes of a value of any type by swapping, so no copy is made and out's former
    // contents go away with data.
    out.swap(data.bytes);
    return 0;
}

int DRegistryKey::readValueType(const char* name, uint32* type)
{
    // Passes null data and size pointers, so only the type is asked for, whatever the value's
    // length.
    DWORD found = REG_NONE;
    if (!static_cast<bool>(key_) ||
        RegQueryValueExW(key_.get(), DWString(name).str(), nullptr, &found, nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    *type = found;
    return 0;
}

// ---- Writing ----

int DRegistryKey::writeValue(const char* name, DWORD type, const void* data, DWORD size)
{
    // Returns -1 without a key, otherwise RegSetValueExW's Win32 status as an int, 0 on success.
    if (!static_cast<bool>(key_))
        return -1;
    return static_cast<int>(
        RegSetValueExW(key_.get(), DWString(name).str(), 0, type, static_cast<const BYTE*>(data), size));
}

int DRegistryKey::writeDword(const char* name, uint32 value)
{
    return writeValue(name, REG_DWORD, &value, sizeof value);
}

int DRegistryKey::writeDword(const char* name, int32 value)
{
    return writeDword(name, static_cast<uint32>(value));
}

int DRegistryKey::writeQword(const char* name, uint64 value)
{
    return writeValue(name, REG_QWORD, &value, sizeof value);
}

int DRegistryKey::writeString(const char* name, const char* text)
{
    const DWString wide(text);
    // The size counts the terminating wide zero: "ab" is (2 + 1) * 2 = 6 bytes.
    return writeValue(name, REG_SZ, wide.str(), static_cast<DWORD>((wide.length() + 1) * sizeof(wchar_t)));
}

int DRegistryKey::writeString(const char* name, const wchar_t* text)
{
    const wchar_t* value = text ? text : L"";
    return writeValue(name, REG_SZ, value, static_cast<DWORD>((WideTextLength(value) + 1) * sizeof(wchar_t)));
}

int DRegistryKey::writeExpandString(const char* name, const char* text)
{
    const DWString wide(text);
    return writeValue(name, REG_EXPAND_SZ, wide.str(), static_cast<DWORD>((wide.length() + 1) * sizeof(wchar_t)));
}

int DRegistryKey::writeStringList(const char* name, const DWStringList& items)
{
    // The byte count is the text block's length in wide characters times sizeof(wchar_t).
    return writeValue(name, REG_MULTI_SZ, items.textBlock(),
                      static_cast<DWORD>(items.textBlockLength() * sizeof(wchar_t)));
}

int DRegistryKey::writeDelimitedList(const char* name, const DStringList& items)
{
    // Tested first so nothing is joined without a key; the list is stored as one REG_SZ text of
    // quoted items separated by ", ".
    if (!static_cast<bool>(key_))
        return -1;
    DString text;
    items.joinQuoted(text, ", ", '"', 0);
    return writeString(name, text.str());
}

int DRegistryKey::writeBinary(const char* name, const void* data, uint32 size)
{
    return writeValue(name, REG_BINARY, data, size);
}

int DRegistryKey::writeValues(const DStringList& names, const DStringList& values)
{
    if (!static_cast<bool>(key_))
        return 0;
    // Each pair is written as REG_SZ and its result ignored; the return is the number of names,
    // not of successful writes.
    for (int i = 0; i < names.count(); ++i)
        writeString(names.item(i), values.item(i));
    return names.count();
}

int DRegistryKey::deleteValue(const wchar_t* name)
{
    if (!static_cast<bool>(key_))
        return -1;
    // Both failure and success are logged; the Win32 status is returned as is.
    const LONG status = RegDeleteValueW(key_.get(), name);
    if (status != ERROR_SUCCESS)
        DebugLog("RegDeleteValue failed", static_cast<uint32>(status));
    else
        DebugLog(L"Deleted value ok", TextOrEmpty(name));
    return static_cast<int>(status);
}

// ---- Enumerating ----

int DRegistryKey::enumSubkey(int index, DString& name)
{
    DWString wide;
    // Negative indices are rejected before the cast to DWORD, which would turn them into huge
    // indices.
    if (!static_cast<bool>(key_) || index < 0 ||
        EnumRegistrySubkey(key_.get(), static_cast<DWORD>(index), wide) != ERROR_SUCCESS)
        return -1;
    name.assignWide(wide.str(), wide.length());
    return 0;
}

int DRegistryKey::enumSubkeys(DStringList& names)
{
    if (!static_cast<bool>(key_))
        return -1;
    DString name;
    // Appends to names without clearing it and stops at the first index that fails, end of list or
    // error alike; returns 0 even with no subkeys.
    for (int index = 0; enumSubkey(index, name) == 0; ++index)
        names.append(name.str());
    return 0;
}

int DRegistryKey::enumValues(DStringList& names, DStringList& values)
{
    // Both lists are cleared first; the return is the number of pairs added, or -1 without a key.
    names.clear();
    values.clear();
    if (!static_cast<bool>(key_))
        return -1;
    DWString name;
    DWString wide;
    RegistryValue data;
    for (DWORD index = 0; EnumRegistryValue(key_.get(), index, name, data) == ERROR_SUCCESS; ++index) {
        // Values without a name (the key's default value) or with no data are skipped, so registry
        // indices and list positions need not match.
        if (name.isEmpty() || data.bytes.empty())
            continue;
        DString text;
        switch (data.type) {
        case REG_SZ:
            data.getText(wide);
            text.assignWide(wide.str(), wide.length());
            break;
        case REG_DWORD:
            AppendDwordText(text, data.getDword());
            break;
        case REG_MULTI_SZ: {
            DWStringList items;
            data.getItems(items);
            // wide is reused across values, so it is emptied before the items are joined into it.
            wide.clear();
            items.joinQuoted(wide, L", ", 0);
            text.assignWide(wide.str(), wide.length());
            break;
        }
        // Any other type, REG_EXPAND_SZ and REG_BINARY included, is listed with a single blank as
        // its value.
        default:
            text = " ";
            break;
        }
        names.append(DString(name.str()).str());
        values.append(text.str());
    }
    return names.count();
}
