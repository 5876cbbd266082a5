#pragma once
// Points the LocalAppDataLow known folder (and so the low-integrity temporary folder below it) at
// a folder of the test, or makes it unusable, for the life of the object.

#include "SpecialFolders.h"

#include <string>

#include <objbase.h>

class KnownFolderOverride {
public:
    // folder: what the known-folder lookup answers (may be relative or blank).
    explicit KnownFolderOverride(const std::string& folder)
    {
        Answer() = DWString(folder.c_str()).str();
        SetKnownFolderLookupForTesting(&Lookup);
    }
    ~KnownFolderOverride() { SetKnownFolderLookupForTesting(nullptr); }
    KnownFolderOverride(const KnownFolderOverride&) = delete;
    KnownFolderOverride& operator=(const KnownFolderOverride&) = delete;

private:
    static std::wstring& Answer()
    {
        static std::wstring answer;
        return answer;
    }
    static bool Lookup(PWSTR* path, HRESULT* result)
    {
        const std::wstring& answer = Answer();
        *path = static_cast<PWSTR>(CoTaskMemAlloc((answer.size() + 1) * sizeof(wchar_t)));
        if (*path == nullptr) {
            *result = E_OUTOFMEMORY;
            return true;
        }
        answer.copy(*path, answer.size());
        (*path)[answer.size()] = 0;
        *result = S_OK;
        return true;
    }
};
