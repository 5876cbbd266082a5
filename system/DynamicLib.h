#pragma once
// DynamicLib: a library loaded at run time by name, its functions found by name, and freed again,
// every step written to the debug log. A bare name is looked up only in the system folder, the
// Windows folder and the program's folder; the current folder is never searched.

#include "DString.h"
#include "UniqueHandle.h"

#include <windows.h>

class DynamicLib {
public:
    DynamicLib() = default;
    // Loads name unless it is blank (then the object stays empty and nothing is logged).
    DynamicLib(const char* name, bool allowSearchPath);
    // Wraps a module somebody else loaded; it is never freed here.
    explicit DynamicLib(HMODULE module) : wrapped_(module) {}
    ~DynamicLib();
    DynamicLib(const DynamicLib&) = delete;
    DynamicLib& operator=(const DynamicLib&) = delete;

    // Unloads what the object held, then uses the module of that name already in the process
    // (with a reference of its own) or loads it from the safe folders; with allowSearchPath also
    // through the system's search order without the current folder. False for a blank name.
    bool load(const char* name, bool allowSearchPath);
    // Gives back the object's reference; a wrapped module is just forgotten.
    void unload();
    bool isLoaded() const { return module() != nullptr; }
    uint32 getLastError() const { return lastError_; }
    HMODULE module() const { return owned_ ? owned_.get() : wrapped_; }
    const DString& name() const { return name_; }
    int32 id() const { return id_; }
    // out = the module's full file name; empty when none is loaded.
    void getModulePath(DString& out) const;
    // The function of that name; with tryDecorated also "_name", "_NAME" and "NAME". Null when
    // not found or nothing is loaded.
    void* getProcAddress(const char* name, bool tryDecorated) const;

private:
    void logStep(const char* action, uint32 code) const;

    // The object's own reference, freed with the object; or a module somebody else loaded.
    UniqueModuleHandle owned_;
    HMODULE wrapped_ = nullptr;
    uint32 lastError_ = 0;
    int32 id_ = 0;
    DString name_;
};

// Once per process: safe search mode for good, and the current folder out of the library search.
void EnableSafeDllSearch();

// Null for a relative path; else the library at that path, its dependencies taken from its own
// folder, the program's folder and the system folder.
HMODULE LoadAbsoluteLibrary(const char* path);
// Null for a blank folder; else LoadAbsoluteLibrary of the folder joined with name.
HMODULE LoadLibraryFromFolder(const char* folder, const char* name);
// An absolute name as it is; otherwise the system, Windows and program folders in that order,
// then with allowSearchPath LoadLibraryUtf8.
HMODULE LoadLibraryFromSafeFolders(const char* name, bool allowSearchPath);
// The system's default search (the program's folder, the system folder and folders added for
// the process), never the current folder.
HMODULE LoadLibraryUtf8(const char* name);
void* GetProcAddressOf(HMODULE module, const char* name);
