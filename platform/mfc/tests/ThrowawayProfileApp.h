#pragma once
// An application whose profile lives under a throwaway company key of this process, deleted with
// the object.

#include "CWinApp.h"

#include <string>

class ThrowawayProfileApp {
public:
    explicit ThrowawayProfileApp(const wchar_t* name)
        : app(name), company(std::wstring(L"Krv") + name + std::to_wstring(GetCurrentProcessId()))
    {
        app.SetRegistryKey(company.c_str());
    }
    ~ThrowawayProfileApp() { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + company).c_str()); }
    ThrowawayProfileApp(const ThrowawayProfileApp&) = delete;
    ThrowawayProfileApp& operator=(const ThrowawayProfileApp&) = delete;

    CWinApp app;
    std::wstring company;
};
