// DRegistryKey: opening, creating and closing keys, the root names, and the free one-value
// helpers.
#include "DRegistryKey.h"

#include "DWString.h"
#include "TextCompare.h"

#include <cstring>

namespace {

struct RootName {
    const char* name;
    HKEY root;
};

const RootName kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

// base and subPath for a caller's root and path: the path's root name removed, the caller's
// root preferred. ERROR_BADKEY for a blank path, ERROR_INVALID_HANDLE when there is no root.
LONG ResolvePath(HKEY root, const char* path, HKEY& base, DWString& subPath)
{
    if (IsBlank(path))
        return ERROR_BADKEY;
    int skip = 0;
    // The root name is parsed even when the caller passes a root, so it is still stripped from the
    // path. For example, root HKEY_LOCAL_MACHINE with "HKEY_CURRENT_USER\Software\X" gives base
    // HKEY_LOCAL_MACHINE and subPath "Software\X".
    const HKEY named = ParseRegistryRoot(path, &skip);
    base = root ? root : named;
    if (!base)
        return ERROR_INVALID_HANDLE;
    // A path that is only a root name, such as "HKEY_CURRENT_USER" (skip 17), leaves subPath
    // empty, so the root key itself is opened or created.
    subPath.assign(path + skip, -1);
    return ERROR_SUCCESS;
}

} // namespace

HKEY GetRegistryRoot(int rootSelector)
{
    switch (rootSelector) {
    case 0:
        return HKEY_CURRENT_USER;
    case 1:
        return HKEY_LOCAL_MACHINE;
    default:
        return nullptr;
    }
}

HKEY ParseRegistryRoot(const char* path, int* skip)
{
    *skip = 0;
    if (!path)
        return nullptr;
    // Each name is compared case-insensitively over its full length. "HKEY_CLASSES_ROOT\CLSID"
    // matches the third entry with skip 18, which covers the name and its backslash.
    for (const RootName& entry : kRootNames) {
        const int length = static_cast<int>(std::strlen(entry.name));
        // The name must end where the path or its first key name ends: "HKEY_CURRENT_USERS"
        // names no root.
        if (!EqualNoCase(path, entry.name, length) || (path[length] != '\0' && path[length] != '\\'))
            continue;
        *skip = path[length] != '\0' ? length + 1 : length;
        return entry.root;
    }
    return nullptr;
}

void DRegistryKey::close()
{
    key_.reset();
    lastError_ = 0;
}

int DRegistryKey::finishOpen(LONG status)
{
    // ERROR_SUCCESS is 0, so a success also clears any earlier error code.
    lastError_ = static_cast<uint32>(status);
    if (status != ERROR_SUCCESS) {
        // Dropping the handle on failure keeps the record closed, so isOpen is false after every
        // failed open or create.
        key_.reset();
        return -1;
    }
    return 0;
}

int DRegistryKey::openWith(HKEY root, const char* path, REGSAM access)
{
    // Closing first means a failed open never leaves the previously held key in the record.
    close();
    HKEY base = nullptr;
    DWString subPath;
    const LONG resolved = ResolvePath(root, path, base, subPath);
    if (resolved != ERROR_SUCCESS)
        return finishOpen(resolved);
    return finishOpen(RegOpenKeyExW(base, subPath.str(), 0, access, key_.put()));
}

int DRegistryKey::createWith(HKEY root, const wchar_t* subPath, DWORD options, REGSAM access)
{
    // Only createVolatile can reach this with a null root, through an unknown selector. Unlike
    // openWith, createWith does not close, so its callers close first.
    if (!root)
        return finishOpen(ERROR_INVALID_HANDLE);
    return finishOpen(
        RegCreateKeyExW(root, subPath, 0, nullptr, options, access, nullptr, key_.put(), nullptr));
}

int DRegistryKey::open(HKEY root, const char* path, int extraAccess)
{
    return openWith(root, path, KEY_READ | static_cast<REGSAM>(extraAccess));
}

int DRegistryKey::open(int rootSelector, const char* path)
{
    const HKEY root = GetRegistryRoot(rootSelector);
    // The explicit close matches openWith, so an unknown selector does not leave the previous key
    // held.
    if (!root) {
        close();
        return finishOpen(ERROR_INVALID_HANDLE);
    }
    return open(root, path, 0);
}

int DRegistryKey::open(const char* path)
{
    // With a null root the path must name its root; without a root name the call fails with
    // ERROR_INVALID_HANDLE.
    return open(static_cast<HKEY>(nullptr), path, 0);
}

int DRegistryKey::open32(HKEY root, const char* path)
{
    return open(root, path, KEY_WOW64_32KEY);
}

int DRegistryKey::open64(HKEY root, const char* path)
{
    return open(root, path, KEY_WOW64_64KEY);
}

int DRegistryKey::openrw(HKEY root, const char* path, int extraAccess)
{
    // Returns before any close, so lastError keeps its earlier value.
    if (IsBlank(path))
        return -1;
    // Any failure here, whether a missing key or refused access, falls through to create.
    if (openrwExisting(root, path, extraAccess) == 0)
        return 0;
    return create(root, path, extraAccess);
}

int DRegistryKey::openrw(int rootSelector, const char* path)
{
    const HKEY root = GetRegistryRoot(rootSelector);
    // A blank path with an unknown selector goes on to openrw, which returns -1 and leaves the
    // record untouched.
    if (!root && !IsBlank(path)) {
        close();
        return finishOpen(ERROR_INVALID_HANDLE);
    }
    return openrw(root, path, 0);
}

int DRegistryKey::openrwExisting(HKEY root, const char* path, int extraAccess)
{
    return openWith(root, path, KEY_ALL_ACCESS | static_cast<REGSAM>(extraAccess));
}

int DRegistryKey::create(HKEY root, const char* path, int extraAccess)
{
    close();
    HKEY base = nullptr;
    DWString subPath;
    const LONG resolved = ResolvePath(root, path, base, subPath);
    if (resolved != ERROR_SUCCESS)
        return finishOpen(resolved);
    // RegCreateKeyExW also creates every missing intermediate key along subPath.
    return createWith(base, subPath.str(), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | static_cast<REGSAM>(extraAccess));
}

int DRegistryKey::create(const char* path, int extraAccess)
{
    return create(static_cast<HKEY>(nullptr), path, extraAccess);
}

int DRegistryKey::create(int rootSelector, const char* path)
{
    const HKEY root = GetRegistryRoot(rootSelector);
    if (!root) {
        close();
        return finishOpen(ERROR_INVALID_HANDLE);
    }
    return create(root, path, 0);
}

int DRegistryKey::createVolatile(int rootSelector, const char* path)
{
    close();
    if (IsBlank(path))
        return finishOpen(ERROR_BADKEY);
    // No root name is parsed here: the whole path is the subkey under the selected root. A null
    // root from an unknown selector fails in createWith.
    return createWith(GetRegistryRoot(rootSelector), DWString(path).str(), REG_OPTION_VOLATILE, KEY_ALL_ACCESS);
}

int ReadRegistryString(HKEY root, const char* path, const char* name, DString& out)
{
    out.clear();
    DRegistryKey key;
    if (key.open(root, path) != 0)
        return -1;
    // readString empties out itself, so out is also empty when the read fails.
    return key.readString(name, out);
}

int ReadRegistryString(const char* path, const char* name, DString& out)
{
    return ReadRegistryString(static_cast<HKEY>(nullptr), path, name, out);
}

int ReadRegistryString(const DRegistryKey& parent, const char* path, const char* name, DString& out)
{
    // The parent's handle becomes the root, so the path is taken below the parent. A leading root
    // name is still stripped, but it does not replace the parent.
    if (!parent.isOpen()) {
        out.clear();
        return -1;
    }
    return ReadRegistryString(parent.handle(), path, name, out);
}

int ReadRegistryDword(HKEY root, const char* path, const char* name, uint32* value)
{
    DRegistryKey key;
    if (key.open(root, path) != 0)
        return -1;
    return key.readDword(name, value);
}

int WriteRegistryDword(HKEY root, const char* path, const char* name, uint32 value)
{
    DRegistryKey key;
    if (key.openrw(root, path) != 0)
        return -1;
    // writeDword returns the system's code; it is folded into -1 so callers only ever see 0 or -1.
    return key.writeDword(name, value) == 0 ? 0 : -1;
}
