#pragma once
// A registry key of the test's own, created in one view and removed with all it holds.

#include "DWString.h"
#include "RegistryKeyHandle.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

inline std::wstring Wide(const std::string& text)
{
    return DWString(text.c_str()).str();
}

// A fresh key Software\KrvTest\<process id>_<n> (or the given name) under root in one view,
// removed with all it holds (and KrvTest when it is then empty).
class ThrowawayKey {
public:
    explicit ThrowawayKey(HKEY root = HKEY_CURRENT_USER, REGSAM view = 0, const std::string& name = "")
        : root_(root), view_(view), name_(name)
    {
        static int counter = 0;
        if (name_.empty())
            name_ = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
        path_ = "Software\\KrvTest\\" + name_;
        // Another test process may remove the shared parent key just as this one creates below
        // it: try again then.
        for (int attempt = 0; attempt < 3 && !created_; ++attempt) {
            created_ = RegCreateKeyExW(root, Wide(path_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                       key_.put(), nullptr) == ERROR_SUCCESS;
        }
    }
    ~ThrowawayKey()
    {
        key_.reset();
        RegistryKeyHandle parent;
        if (RegOpenKeyExW(root_, L"Software\\KrvTest", 0, KEY_ALL_ACCESS | view_, parent.put()) == ERROR_SUCCESS)
            RegDeleteTreeW(parent.get(), Wide(name_).c_str());
        parent.reset();
        RegDeleteKeyExW(root_, L"Software\\KrvTest", view_, 0);
    }
    ThrowawayKey(const ThrowawayKey&) = delete;
    ThrowawayKey& operator=(const ThrowawayKey&) = delete;

    bool created() const { return created_; }
    const std::string& name() const { return name_; }
    HKEY key() const { return key_.get(); }
    // The key's path below its root, and below it sub (when given).
    std::string path(const std::string& sub = "") const { return sub.empty() ? path_ : path_ + "\\" + sub; }
    // Stores bytes as they are, for data our writers never make.
    void setRaw(const char* name, DWORD type, const std::string& bytes) const
    {
        ASSERT_EQ(RegSetValueExW(key_.get(), DWString(name).str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

private:
    HKEY root_;
    REGSAM view_;
    std::string name_;
    std::string path_;
    RegistryKeyHandle key_;
    bool created_ = false;
};

