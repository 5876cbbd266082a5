#pragma once
// A registry key at a fixed path that a test needs (where ThrowawayKey's own path will not do),
// removed afterwards from the topmost parent the test made.

#include "RegistryKeyHandle.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include <windows.h>

inline bool RegistryKeyExists(HKEY root, const std::wstring& path)
{
    RegistryKeyHandle key;
    return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

class PlantedKey {
public:
    // Creates the key and, when value is given, sets its string value name (null: the default).
    PlantedKey(HKEY root, const std::wstring& path, const wchar_t* name = nullptr, const wchar_t* value = nullptr)
        : root_(root)
    {
        for (size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
            if (!RegistryKeyExists(root, path.substr(0, end))) {
                top_ = path.substr(0, end);
                break;
            }
            if (end == std::wstring::npos)
                break;
        }
        RegistryKeyHandle key;
        EXPECT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
                  ERROR_SUCCESS)
            << std::string(path.begin(), path.end());
        if (value) {
            EXPECT_EQ(RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                     static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
    }
    ~PlantedKey()
    {
        if (!top_.empty())
            RegDeleteTreeW(root_, top_.c_str());
    }
    PlantedKey(const PlantedKey&) = delete;
    PlantedKey& operator=(const PlantedKey&) = delete;

private:
    HKEY root_;
    std::wstring top_; // empty: the whole path was there before
};
