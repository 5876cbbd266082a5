#include "DynamicLib.h"

#include "DFilename.h"
#include "DWString.h"
#include "DebugLog.h"
#include "FileSystem.h"
#include "PathFunctions.h"
#include "TextCompare.h"

#include <atomic>

namespace {

// Numbers the objects' log lines; the first object to load gets 1.
std::atomic<int32> g_lastId {0};

} // namespace

DynamicLib::DynamicLib(const char* name, bool allowSearchPath)
{
    if (!IsBlank(name))
        load(name, allowSearchPath);
}

DynamicLib::~DynamicLib()
{
    // Unloads through unload() for its log lines; the owner frees nothing after that.
    if (isLoaded())
        unload();
}

bool DynamicLib::load(const char* name, bool allowSearchPath)
{
    if (IsBlank(name))
        return false;
    if (id_ == 0)
        id_ = g_lastId.fetch_add(1) + 1;
    unload();
    name_ = name;
    lastError_ = 0;

    // A module already in the process: take a reference of our own, so it stays while we hold it.
    if (GetModuleHandleExW(0, DWString(name).str(), owned_.put())) {
        logStep("found loaded module", 0);
        return true;
    }

    owned_.reset(LoadLibraryFromSafeFolders(name, allowSearchPath));
    if (!owned_) {
        lastError_ = GetLastError();
        DebugLog(" error: ", lastError_);
    }
    logStep(owned_ ? "load" : "load failed", lastError_);
    DebugLog("   Handle = ", static_cast<const void*>(owned_.get()));
    return isLoaded();
}

void DynamicLib::unload()
{
    if (!isLoaded())
        return;
    if (owned_) {
        logStep("unloading", 0);
        // Freed here rather than by the owner, for the result the log line reports.
        const BOOL freed = FreeLibrary(owned_.release());
        const uint32 error = freed ? 0 : GetLastError();
        name_ << " (unloaded)";
        logStep("unloaded", error);
    }
    wrapped_ = nullptr;
    lastError_ = 0;
}

void DynamicLib::getModulePath(DString& out) const
{
    out.clear();
    if (module())
        GetModulePath(module(), out);
}

void* DynamicLib::getProcAddress(const char* name, bool tryDecorated) const
{
    if (!module() || !name)
        return nullptr;
    if (void* found = GetProcAddressOf(module(), name))
        return found;
    if (!tryDecorated)
        return nullptr;
    // The __cdecl decoration, also in the upper case some exporters write, with and without
    // its underscore.
    DString decorated("_");
    decorated << name;
    if (void* found = GetProcAddressOf(module(), decorated.str()))
        return found;
    decorated.toUpper();
    if (void* found = GetProcAddressOf(module(), decorated.str()))
        return found;
    return GetProcAddressOf(module(), decorated.str() + 1);
}

void DynamicLib::logStep(const char* action, uint32 code) const
{
    if (!IsDebugLogOn())
        return;
    DString text(action);
    text << ' ' << name_ << ' ' << '#' << id_;
    if (code == 0) {
        text << " OK";
    } else {
        text << " error=";
        text.append(code);
    }
    DebugLog("DynamicLib: ", text.str());
}

void EnableSafeDllSearch()
{
    static std::atomic<bool> done {false};
    if (done.exchange(true))
        return;
    SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
    SetDllDirectoryW(L"");
}

HMODULE LoadAbsoluteLibrary(const char* path)
{
    if (IsRelativePath(path))
        return nullptr;
    return LoadLibraryExW(DWString(path).str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

HMODULE LoadLibraryFromFolder(const char* folder, const char* name)
{
    if (IsBlank(folder))
        return nullptr;
    Utilities::Filename path;
    path = folder;
    path.appendPath(name);
    return LoadAbsoluteLibrary(path.str());
}

HMODULE LoadLibraryFromSafeFolders(const char* name, bool allowSearchPath)
{
    // An absolute name names its file; joining it to a folder would name nothing.
    if (!IsRelativePath(name))
        return LoadAbsoluteLibrary(name);
    DString folder;
    GetSystemFolder(folder);
    if (HMODULE module = LoadLibraryFromFolder(folder.str(), name))
        return module;
    GetWindowsFolder(folder);
    if (HMODULE module = LoadLibraryFromFolder(folder.str(), name))
        return module;
    GetProgramFolder(folder);
    if (HMODULE module = LoadLibraryFromFolder(folder.str(), name))
        return module;
    return allowSearchPath ? LoadLibraryUtf8(name) : nullptr;
}

HMODULE LoadLibraryUtf8(const char* name)
{
    return LoadLibraryExW(DWString(name).str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* GetProcAddressOf(HMODULE module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}
