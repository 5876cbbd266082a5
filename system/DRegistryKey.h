#pragma once
// DRegistryKey: one open registry key. Paths, value names and texts are UTF-8 and reach the
// system in UTF-16. A path may begin with "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" or
// "HKEY_CLASSES_ROOT" (any case) followed by '\' or nothing; that name is removed from the path
// and gives the root unless the caller passes a root. A path that is null, empty or white space
// is blank: nothing is opened for it. extraAccess selects the view: 0 the process's default,
// KEY_WOW64_32KEY the 32-bit view, KEY_WOW64_64KEY the 64-bit view. A null or empty value name
// means the key's default value.

#include "DString.h"
#include "DStringList.h"
#include "DWStringList.h"
#include "RegistryKeyHandle.h"
#include "Types.h"

#include <vector>

#include <windows.h>

class CString;

class DRegistryKey {
public:
    DRegistryKey() = default;
    DRegistryKey(DRegistryKey&&) = default;
    DRegistryKey& operator=(DRegistryKey&&) = default;

    // Closes the held key; lastError 0.
    void close();
    bool isOpen() const { return static_cast<bool>(key_); }
    // The open key (null when closed); it stays this record's.
    HKEY handle() const { return key_.get(); }
    // The system's code for the last open or create: 0 after a success, ERROR_BADKEY for a
    // blank path, ERROR_INVALID_HANDLE when no root was given or named.
    uint32 lastError() const { return lastError_; }

    // ---- Opening: 0, or -1 with the record closed and lastError set ----
    // Reading (KEY_READ).
    int open(HKEY root, const char* path, int extraAccess = 0);
    // rootSelector 0: HKEY_CURRENT_USER, 1: HKEY_LOCAL_MACHINE, others fail.
    int open(int rootSelector, const char* path);
    // The root comes from the path.
    int open(const char* path);
    int open32(HKEY root, const char* path);
    int open64(HKEY root, const char* path);
    // Reading and writing (KEY_ALL_ACCESS), creating the key and its missing parents; a blank
    // path fails at once and keeps the held key open.
    int openrw(HKEY root, const char* path, int extraAccess = 0);
    int openrw(int rootSelector, const char* path);
    // Reading and writing an existing key; a missing key is not created.
    int openrwExisting(HKEY root, const char* path, int extraAccess = 0);
    // Creates the key (or opens it when it exists) for reading and writing.
    int create(HKEY root, const char* path, int extraAccess);
    int create(const char* path, int extraAccess = 0);
    int create(int rootSelector, const char* path);
    // A key that lasts until the system restarts; the path is taken as it is (no root name).
    int createVolatile(int rootSelector, const char* path);

    // ---- Reading: 0, or -1 (also without a key) ----
    // On failure *value is untouched. Only a REG_DWORD of 4 bytes is read.
    int readDword(const char* name, uint32* value);
    int readDword(const char* name, int32* value);
    // On failure *value is untouched. Only a REG_QWORD of 8 bytes is read.
    int readQword(const char* name, uint64* value);
    // readDword; on failure *value is untouched, else it is whether the number is not 0.
    int readBool(const char* name, bool* value);
    // out is emptied first and stays empty on failure. REG_SZ as it is, REG_EXPAND_SZ with its
    // environment references expanded, REG_DWORD in signed decimal, REG_MULTI_SZ joined with '|'
    // (an item holding '|' or '"' in double quotes); other types fail. Strings without their NUL
    // or of odd byte length give their full units.
    int readString(const char* name, DString& out);
    int readDefaultString(DString& out) { return readString(nullptr, out); }
    // readString into the UTF-16 form; out is emptied first and stays empty on failure.
    int readString(const char* name, CString& out);
    // readString's text; empty on failure.
    CString getString(const char* name);
    // out is cleared first and stays empty on failure. REG_SZ gives one item, REG_MULTI_SZ its
    // items; other types fail.
    int readStringList(const char* name, DWStringList& out);
    // out is cleared first and stays empty on failure. readString, split at commas and blanks
    // with '"' quoting and empty pieces dropped.
    int readDelimitedList(const char* name, DStringList& out);
    // The value's bytes whatever its type; on failure out is untouched.
    int readBinary(const char* name, std::vector<uint8>& out);
    // The value's REG_ type; on failure *type is untouched.
    int readValueType(const char* name, uint32* type);

    // ---- Writing: 0, or the system's error code; -1 without a key ----
    int writeDword(const char* name, uint32 value);
    int writeDword(const char* name, int32 value);
    int writeQword(const char* name, uint64 value);
    // REG_SZ with its NUL; a null text writes the empty text.
    int writeString(const char* name, const char* text);
    int writeString(const char* name, const wchar_t* text);
    // REG_EXPAND_SZ with its NUL; a null text writes the empty text.
    int writeExpandString(const char* name, const char* text);
    // REG_MULTI_SZ of the list's block, its closing NULs included.
    int writeStringList(const char* name, const DWStringList& items);
    // REG_SZ of the items each in double quotes (inner quotes doubled), joined by ", ".
    int writeDelimitedList(const char* name, const DStringList& items);
    // REG_BINARY of size bytes (data may be null when size is 0).
    int writeBinary(const char* name, const void* data, uint32 size);
    // writeString (names[i], values[i]) for every name; the number of names, 0 without a key.
    int writeValues(const DStringList& names, const DStringList& values);
    // Logs "Deleted value ok" and the name, or "RegDeleteValue failed" and the code.
    int deleteValue(const wchar_t* name);

    // ---- Enumerating ----
    // The subkey's name at index; -1 (name untouched) when there is none or the call fails.
    int enumSubkey(int index, DString& name);
    // Appends the names of all subkeys to names (not cleared first); 0, or -1 without a key.
    int enumSubkeys(DStringList& names);
    // Both lists are cleared first. Each value with a name and data, however large: its name
    // in names and in values its text (REG_SZ), "dword:" and 8 hex digits (REG_DWORD), its items
    // joined by ", " (REG_MULTI_SZ) or " " (other types). The number listed; -1 without a key.
    int enumValues(DStringList& names, DStringList& values);

private:
    int openWith(HKEY root, const char* path, REGSAM access);
    int createWith(HKEY root, const wchar_t* subPath, DWORD options, REGSAM access);
    // Stores the call's result in lastError; 0 or -1.
    int finishOpen(LONG status);
    int writeValue(const char* name, DWORD type, const void* data, DWORD size);

    RegistryKeyHandle key_;
    uint32 lastError_ = 0;
};

// 0 HKEY_CURRENT_USER, 1 HKEY_LOCAL_MACHINE, any other null.
HKEY GetRegistryRoot(int rootSelector);
// The root named at the start of path and in *skip the characters to remove (the name and its
// '\'); null and 0 when path begins with none of the names.
HKEY ParseRegistryRoot(const char* path, int* skip);

// Open for reading, then readString; -1 when either fails (out then empty).
int ReadRegistryString(HKEY root, const char* path, const char* name, DString& out);
int ReadRegistryString(const char* path, const char* name, DString& out);
int ReadRegistryString(const DRegistryKey& parent, const char* path, const char* name, DString& out);
// Open for reading, then readDword; -1 when either fails (*value untouched).
int ReadRegistryDword(HKEY root, const char* path, const char* name, uint32* value);
// openrw (creating the key path), then writeDword; -1 when either fails.
int WriteRegistryDword(HKEY root, const char* path, const char* name, uint32 value);
