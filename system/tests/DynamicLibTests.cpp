/*
 * Tests DynamicLib, which loads a library or wraps one already in the process, looks up its
 * exports, logs each load and unload, and gives each object an id. Most tests use a helper library
 * beside the test program, check whether it is mapped with InProcess, and collect log lines with
 * LogCapture. Others check that relative names are never found through the current folder, that
 * decorated export names are tried only on request, that ids stay unique across threads, that long
 * module paths come back in full, and that EnableSafeDllSearch acts only on its first call.
 */
#include "DynamicLib.h"
#include "FileSystem.h"
#include "LogCapture.h"
#include "PathFunctions.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* kTestLibrary = "krvtestlib.dll";

// Full path of the helper library in the program's own folder.
std::string TestLibraryPath()
{
    DString folder;
    GetProgramFolder(folder);
    folder.appendPath(kTestLibrary);
    return folder.str();
}

// True while the module at this path is mapped in the process.
bool InProcess(const char* path)
{
    return GetModuleHandleW(DWString(path).str()) != nullptr;
}

// The process's current folder moved for a test and put back afterwards.
class CurrentFolderMoved {
public:
    // Records the old folder first, so the destructor can restore it whatever the test does.
    explicit CurrentFolderMoved(const char* folder)
    {
        GetCurrentFolder(old_);
        EXPECT_TRUE(SetCurrentDirectoryW(DWString(folder).str()));
    }
    ~CurrentFolderMoved() { SetCurrentDirectoryW(DWString(old_.str()).str()); }

private:
    DString old_;
};

typedef int (*ValueFunction)();

TEST(DynamicLib, ModulesAlreadyLoadedAreTakenWithAReferenceOfTheirOwn)
{
    TestFolder folder;
    const std::string path = TestLibraryPath();
    HMODULE own = LoadLibraryW(DWString(path.c_str()).str());
    ASSERT_NE(own, nullptr);
    LogCapture capture(folder);
    {
        DynamicLib lib(kTestLibrary, false);
        ASSERT_TRUE(lib.isLoaded());
        // A module already in the process is taken rather than loaded again, with no error
        // recorded.
        EXPECT_EQ(lib.module(), own);
        EXPECT_EQ(lib.getLastError(), 0u);
        const std::string id = std::to_string(lib.id());
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0], "DynamicLib:  found loaded module krvtestlib.dll #" + id + " OK");

        FreeLibrary(own); // the library stays: the object holds its own reference
        EXPECT_TRUE(InProcess(path.c_str()));
        lib.unload();
        EXPECT_FALSE(lib.isLoaded());
        // After unloading, the name gains an (unloaded) suffix, which the last log line then
        // shows.
        EXPECT_EQ(std::string(lib.name().str()), "krvtestlib.dll (unloaded)");
        EXPECT_FALSE(InProcess(path.c_str()));
        ASSERT_EQ(capture.lines.size(), 3u);
        EXPECT_EQ(capture.lines[1], "DynamicLib:  unloading krvtestlib.dll #" + id + " OK");
        EXPECT_EQ(capture.lines[2], "DynamicLib:  unloaded krvtestlib.dll (unloaded) #" + id + " OK");
    }
    EXPECT_EQ(capture.lines.size(), 3u); // nothing left to unload at destruction

    DynamicLib kernel("kernel32.dll", false);
    ASSERT_TRUE(kernel.isLoaded());
    // False looks up the export name exactly as given.
    EXPECT_NE(kernel.getProcAddress("GetTickCount", false), nullptr);
    DString modulePath;
    kernel.getModulePath(modulePath);
    EXPECT_TRUE(modulePath.endsWithNoCase("\\kernel32.dll")) << modulePath.str();
}

TEST(DynamicLib, LoadsFromTheProgramFolderAndFreesAtDestruction)
{
    TestFolder folder;
    const std::string path = TestLibraryPath();
    ASSERT_FALSE(InProcess(path.c_str()));
    LogCapture capture(folder);
    {
        DynamicLib lib(kTestLibrary, false);
        ASSERT_TRUE(lib.isLoaded());
        EXPECT_TRUE(InProcess(path.c_str()));
        DString modulePath;
        lib.getModulePath(modulePath);
        // The module path comes from the loaded module, so it equals the program-folder path.
        EXPECT_EQ(std::string(modulePath.str()), path);
        const std::string id = std::to_string(lib.id());
        ASSERT_EQ(capture.lines.size(), 2u);
        EXPECT_EQ(capture.lines[0], "DynamicLib:  load krvtestlib.dll #" + id + " OK");
        // The handle is logged as a decimal number.
        EXPECT_EQ(capture.lines[1],
                  "   Handle =  " + std::to_string(reinterpret_cast<uintptr_t>(lib.module())));
    }
    EXPECT_FALSE(InProcess(path.c_str()));
    EXPECT_EQ(capture.count("unloaded krvtestlib.dll (unloaded)"), 1);
}

TEST(DynamicLib, MissingLibrariesFailWithTheSystemErrorAndLogIt)
{
    TestFolder folder;
    LogCapture capture(folder);
    DynamicLib lib("krvmissing.dll", true);
    EXPECT_FALSE(lib.isLoaded());
    // The system's error code is kept, and a lookup in a library that failed to load returns null
    // even with decorations allowed.
    EXPECT_EQ(lib.getLastError(), static_cast<uint32>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(lib.getProcAddress("anything", true), nullptr);
    const std::string id = std::to_string(lib.id());
    const std::vector<std::string> expected = {
        " error:  126 (0x7e)",
        "DynamicLib:  load failed krvmissing.dll #" + id + " error=126",
        "   Handle =  0",
    };
    // The error line comes first, then the failed load line and a zero handle.
    EXPECT_EQ(capture.lines, expected);
}

TEST(DynamicLib, TheCurrentFolderIsNeverSearched)
{
    TestFolder folder;
    const std::string copy = folder.file("krvcwdonly.dll");
    ASSERT_TRUE(CopyFileLogged(TestLibraryPath().c_str(), copy.c_str(), false));
    ASSERT_TRUE(MakeDirectory(folder.file("sub").c_str()));
    ASSERT_TRUE(CopyFileLogged(TestLibraryPath().c_str(), folder.file("sub\\krvsub.dll").c_str(), false));
    CurrentFolderMoved moved(folder.path());

    // Neither a bare name, a dot-relative name nor a subfolder path loads from the current folder,
    // whether or not search paths are allowed.
    for (const char* name : {"krvcwdonly.dll", ".\\krvcwdonly.dll", "sub\\krvsub.dll"}) {
        for (bool allowSearchPath : {false, true}) {
            DynamicLib lib(name, allowSearchPath);
            EXPECT_FALSE(lib.isLoaded()) << name << " " << allowSearchPath;
        }
    }
    DynamicLib byPath(copy.c_str(), false);
    EXPECT_TRUE(byPath.isLoaded());
    // A name without a folder is refused, as is a blank folder.
    EXPECT_EQ(LoadAbsoluteLibrary("krvcwdonly.dll"), nullptr);
    EXPECT_EQ(LoadLibraryFromFolder("  ", "krvcwdonly.dll"), nullptr);
}

TEST(DynamicLib, DecoratedNamesAreTriedOnlyWhenAsked)
{
    DynamicLib lib(kTestLibrary, false);
    ASSERT_TRUE(lib.isLoaded());
    struct Case {
        const char* name;
        int plain;     // the value found without decorations, 0 for none
        int decorated; // with decorations
    } cases[] = {
        {"krvPlain", 1, 1},
        {"krvUnderscore", 0, 2},
        {"krvUpperUnderscore", 0, 3},
        {"krvUpper", 0, 4},
        {"_krvUnderscore", 2, 2},
        {"krvMissing", 0, 0},
        {"", 0, 0},
    };
    // Each export returns its own number, so calling the found pointer shows which symbol matched;
    // a name that already has a leading underscore is found as it stands.
    for (const Case& c : cases) {
        for (bool tryDecorated : {false, true}) {
            const int expected = tryDecorated ? c.decorated : c.plain;
            void* found = lib.getProcAddress(c.name, tryDecorated);
            ASSERT_EQ(found != nullptr, expected != 0) << c.name << " " << tryDecorated;
            if (found) {
                EXPECT_EQ(reinterpret_cast<ValueFunction>(found)(), expected) << c.name;
            }
        }
    }
    // A null name returns null.
    EXPECT_EQ(lib.getProcAddress(nullptr, true), nullptr);
}

TEST(DynamicLib, BlankNamesWrappedModulesAndReloads)
{
    TestFolder folder;
    LogCapture capture(folder);
    {
        DynamicLib blank(" \t\r\n", true);
        EXPECT_FALSE(blank.isLoaded());
        // A blank name neither loads nor takes an id, and a failed load with a null name keeps the
        // id at 0.
        EXPECT_EQ(blank.id(), 0);
        EXPECT_FALSE(blank.load(nullptr, true));
        EXPECT_EQ(blank.id(), 0);

        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        // Wrapping a handle gives a loaded object that logs nothing, neither here nor on unload.
        DynamicLib wrapped(kernel);
        EXPECT_TRUE(wrapped.isLoaded());
        EXPECT_NE(wrapped.getProcAddress("GetTickCount", false), nullptr);
        wrapped.unload();
        EXPECT_FALSE(wrapped.isLoaded());
    }
    EXPECT_TRUE(capture.lines.empty());

    DynamicLib lib("kernel32.dll", false);
    const int32 id = lib.id();
    // Loading another library into the same object keeps its id and first unloads the old one,
    // logged under that id.
    ASSERT_TRUE(lib.load(kTestLibrary, false));
    EXPECT_EQ(lib.id(), id);
    EXPECT_EQ(capture.count("unloading kernel32.dll #" + std::to_string(id)), 1);
    EXPECT_EQ(std::string(lib.name().str()), kTestLibrary);

    DynamicLib next("kernel32.dll", false);
    // A later object gets a larger id.
    EXPECT_GT(next.id(), id);
}

TEST(DynamicLib, IdsAreUniqueAcrossThreads)
{
    const int kThreads = 8, kPerThread = 25;
    std::vector<std::vector<int32>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[t].push_back(DynamicLib("kernel32.dll", false).id());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int32> all;
    for (const std::vector<int32>& list : ids)
        all.insert(list.begin(), list.end());
    // 200 objects across 8 threads get distinct ids with no gaps, so the largest minus the
    // smallest is 199.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(*all.rbegin() - *all.begin(), kThreads * kPerThread - 1);
}

TEST(DynamicLib, LongModulePathsAreGivenInFull)
{
    TestFolder folder;
    DString deep(folder.path());
    for (int i = 0; i < 3; ++i) {
        deep.appendPath(std::string(100, static_cast<char>('a' + i)).c_str());
        ASSERT_TRUE(MakeDirectory(deep.str()));
    }
    deep.appendPath("krvlong.dll");
    // Three folders of 100 characters push the path past MAX_PATH.
    ASSERT_GT(deep.length(), MAX_PATH);
    ASSERT_TRUE(CopyFileLogged(TestLibraryPath().c_str(), deep.str(), false));
    DString prefixed(deep);
    NormalizeLongPath(prefixed);
    DynamicLib lib(prefixed.str(), false);
    ASSERT_TRUE(lib.isLoaded()) << lib.getLastError();
    DString modulePath;
    lib.getModulePath(modulePath);
    // The module path must end with the unprefixed path from its third character on, and must
    // itself be longer than MAX_PATH.
    EXPECT_TRUE(modulePath.endsWith(deep.str() + 2)) << modulePath.str();
    EXPECT_GT(modulePath.length(), MAX_PATH);
}

TEST(DynamicLib, SafeSearchIsEnabledOnce)
{
    TestFolder folder;
    const DWString other(folder.path());
    wchar_t current[MAX_PATH] = {};
    ASSERT_TRUE(SetDllDirectoryW(other.str()));
    EnableSafeDllSearch();
    // The first call clears the DLL directory set just before it, so none is reported.
    EXPECT_EQ(GetDllDirectoryW(MAX_PATH, current), 0u);
    ASSERT_TRUE(SetDllDirectoryW(other.str()));
    EnableSafeDllSearch(); // does nothing the second time
    // The second call leaves the newly set directory in place.
    EXPECT_GT(GetDllDirectoryW(MAX_PATH, current), 0u);
    // Restores the default DLL search for the rest of the process.
    SetDllDirectoryW(nullptr);
}

} // namespace
