#pragma once
// Points the process's temporary folder (TMP and TEMP) at a folder of the test's own for the
// object's lifetime, so that no test reads or deletes the user's temporary hit file.

#include "DWString.h"

#include <string>
#include <vector>

#include <windows.h>

class TempFolderOverride {
public:
    explicit TempFolderOverride(const std::string& folder)
    {
        save(L"TMP", tmp_, hadTmp_);
        save(L"TEMP", temp_, hadTemp_);
        const DWString wide(folder.c_str());
        SetEnvironmentVariableW(L"TMP", wide.str());
        SetEnvironmentVariableW(L"TEMP", wide.str());
    }
    ~TempFolderOverride()
    {
        SetEnvironmentVariableW(L"TMP", hadTmp_ ? tmp_.c_str() : nullptr);
        SetEnvironmentVariableW(L"TEMP", hadTemp_ ? temp_.c_str() : nullptr);
    }
    TempFolderOverride(const TempFolderOverride&) = delete;
    TempFolderOverride& operator=(const TempFolderOverride&) = delete;

private:
    static void save(const wchar_t* name, std::wstring& value, bool& had)
    {
        std::vector<wchar_t> buffer(32768);
        const DWORD n = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        had = n > 0 && n < buffer.size();
        if (had)
            value.assign(buffer.data(), n);
    }

    std::wstring tmp_;
    std::wstring temp_;
    bool hadTmp_ = false;
    bool hadTemp_ = false;
};
