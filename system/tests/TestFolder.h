/*
 * Gives each test its own folder under the temporary folder, named from the process id and a
 * per-process counter. The constructor creates the folder, and the destructor deletes it with
 * everything in it through RemoveTree, which walks subfolders before removing each folder itself.
 * file() only builds a path inside the folder, and ReadBytes and WriteBytes move raw bytes in and
 * out of such paths. Copying is disabled, so only one object removes a given folder.
 */
#pragma once
// A fresh folder under the user's temporary folder for one test, removed with what it holds.

#include "DFile.h"
#include "PathFunctions.h"

#include <fstream>
#include <iterator>
#include <string>

#include <windows.h>

class TestFolder {
public:
    TestFolder()
    {
        // The counter keeps names unique within one process, and the process id keeps them apart
        // between test processes running at the same time.
        static int counter = 0;
        DString name("krvtest_");
        name.append(static_cast<unsigned long>(GetCurrentProcessId()));
        name << '_';
        name.append(++counter);
        GetTempFilePath(path_, name.str());
        MakeDirectory(path_.str());
    }
    // The narrow path is converted to a wide string because RemoveTree works only with the wide
    // API.
    ~TestFolder() { RemoveTree(DWString(path_.str())); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const char* path() const { return path_.str(); }
    // The name is joined to the folder path, but no file is created.
    std::string file(const char* name) const
    {
        DString full(path_);
        full.appendPath(name);
        return full.str();
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The whole file is read as binary. A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        // The file is truncated first, so its content is exactly the given bytes.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Removes the folder with everything in it.
    static void RemoveTree(const DWString& folder)
    {
        DWString pattern(folder);
        pattern.append(L"\\*");
        WIN32_FIND_DATAW entry;
        // The "\\*" pattern lists every entry of the folder, including "." and "..".
        HANDLE search = FindFirstFileW(pattern.str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // Skipping "." and ".." keeps the walk from recursing into the folder itself or
                // its parent.
                if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
                    continue;
                DWString child(folder);
                child.append(L"\\");
                child.append(entry.cFileName);
                // Each child path gets the long-path prefix before it is deleted or walked.
                AddLongPathPrefix(child, true);
                // Subfolders are emptied and removed recursively, because RemoveDirectoryW only
                // removes empty folders.
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileW(child.str());
            } while (FindNextFileW(search, &entry));
            // The search handle is closed only when FindFirstFileW opened one.
            FindClose(search);
        }
        DWString prefixed(folder);
        AddLongPathPrefix(prefixed, true);
        // The folder is removed last, after its contents are gone.
        RemoveDirectoryW(prefixed.str());
    }

private:
    DString path_;
};
