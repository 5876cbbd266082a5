// The stand-in browser: registers the browser helper, creates it from the browser helper objects
// key, gives each of its windows a site, fires BeforeNavigate2 and checks that the navigation goes
// on unchanged. Driven by commands (arguments, or the lines of "--script FILE"); prints one
// deterministic line per command.
//
//   hkcu KEYPATH             HKEY_CURRENT_USER is HKCU\KEYPATH from here on (the helper's options,
//                            per-user registration and user folders come from a throwaway key)
//   dll PATH                 the helper's DLL (default: krvhitlume_bho.dll beside this program)
//   register | unregister    regsvr32 [/u] /s of the DLL (per machine)
//   register-user | unregister-user    DllInstall(TRUE|FALSE, "user")
//   fail-browser-query on|off, fail-advise on|off    for the windows opened afterwards
//   open [user]              a new window: the helper from the HKLM (or HKCU) helper key
//   window N                 makes window N current
//   navigate URL             BeforeNavigate2 in the current window
//   close                    SetSite(NULL) and Release in the current window
//   threads N                N windows opened and closed at once on N threads
//   table TEXT               the live hand-off entries whose text contains TEXT
//   unload                   DllCanUnloadNow
//   launch COMMAND LINE      runs a program (as the browser hands a document to its viewer) with
//                            this program's standard handles, while the windows stay open
//   timing on|off            adds the time of each navigation to its line

#include "BrowserNavigation.h"
#include "BrowserSite.h"
#include "ComPtr.h"
#include "CurrentUserOverride.h"
#include "DRegistryKey.h"
#include "DString.h"
#include "DWString.h"
#include "UniqueHandle.h"
#include "UrlHighlightTable.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <objbase.h>
#include <ocidl.h>

namespace {

const char* const kHelpersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";

struct Window {
    ComPtr<IObjectWithSite> helper;
    ComPtr<BrowserSite> site;
};

std::string Hex(HRESULT hr)
{
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// The first subkey of the helper objects key, as a CLSID.
HRESULT HelperClassFromKey(HKEY root, CLSID& clsid)
{
    DRegistryKey key;
    if (key.open(root, kHelpersKey) != 0)
        return HRESULT_FROM_WIN32(key.lastError());
    DString name;
    if (key.enumSubkey(0, name) != 0)
        return REGDB_E_CLASSNOTREG;
    return CLSIDFromString(DWString(name.str()).str(), &clsid);
}

// Runs commandLine (with this program's standard handles when shareStdHandles) and waits for it;
// false when it cannot start.
bool RunAndWait(std::wstring commandLine, bool shareStdHandles, DWORD& exitCode)
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    if (shareStdHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, shareStdHandles, 0, nullptr, nullptr, &startup, &info))
        return false;
    UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    return true;
}

class StandInBrowser {
public:
    StandInBrowser()
    {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        dllPath_ = path;
        dllPath_ = dllPath_.substr(0, dllPath_.find_last_of(L'\\') + 1) + L"krvhitlume_bho.dll";
    }

    void run(const std::string& line)
    {
        std::istringstream in(line);
        std::string command, argument;
        in >> command;
        std::getline(in >> std::ws, argument);
        if (command.empty() || command[0] == '#')
            return;
        // The command runs before its line is started: a launched program writes to our handles.
        const std::string result = execute(command, argument);
        std::cout << command << ": " << result << std::endl;
    }

private:
    std::string execute(const std::string& command, const std::string& argument)
    {
        if (command == "hkcu") {
            unsigned long error = 0;
            if (!OverrideCurrentUser(argument, error))
                return "cannot map, error " + std::to_string(error);
            return "ok";
        }
        if (command == "dll") {
            dllPath_ = DWString(argument.c_str()).str();
            return "ok";
        }
        if (command == "register" || command == "unregister")
            return regsvr32(command == "unregister");
        if (command == "register-user" || command == "unregister-user")
            return dllInstall(command == "register-user");
        if (command == "fail-browser-query") {
            failBrowserQuery_ = argument == "on";
            return argument;
        }
        if (command == "fail-advise") {
            failAdvise_ = argument == "on";
            return argument;
        }
        if (command == "timing") {
            timing_ = argument == "on";
            return argument;
        }
        if (command == "open")
            return open(argument == "user" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
        if (command == "window") {
            const int n = std::atoi(argument.c_str());
            if (n < 1 || n > static_cast<int>(windows_.size()))
                return "no window " + argument;
            current_ = n - 1;
            return argument;
        }
        if (command == "navigate")
            return navigate(argument);
        if (command == "close")
            return close();
        if (command == "threads")
            return threads(std::atoi(argument.c_str()));
        if (command == "table")
            return table(argument);
        if (command == "unload")
            return unload();
        if (command == "launch")
            return launch(argument);
        return "unknown command";
    }

    std::string regsvr32(bool remove)
    {
        const std::wstring commandLine = std::wstring(L"regsvr32.exe ") + (remove ? L"/u " : L"") + L"/s \"" + dllPath_ + L"\"";
        DWORD exitCode = 0;
        if (!RunAndWait(commandLine, false, exitCode))
            return "cannot start regsvr32, error " + std::to_string(GetLastError());
        return "exit code " + std::to_string(exitCode);
    }

    std::string dllInstall(bool install)
    {
        UniqueModuleHandle module(LoadLibraryW(dllPath_.c_str()));
        if (!module)
            return "cannot load, error " + std::to_string(GetLastError());
        using DllInstallProc = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);
        auto proc = reinterpret_cast<DllInstallProc>(GetProcAddress(module.get(), "DllInstall"));
        if (proc == nullptr)
            return "no DllInstall";
        return Hex(proc(install, L"user"));
    }

    std::string open(HKEY root)
    {
        CLSID clsid;
        HRESULT hr = HelperClassFromKey(root, clsid);
        if (FAILED(hr))
            return "no helper key " + Hex(hr);
        Window window;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IObjectWithSite,
                              reinterpret_cast<void**>(window.helper.put()));
        if (FAILED(hr))
            return "CoCreateInstance " + Hex(hr);
        window.site.reset(BrowserSite::Create());
        window.site.get()->setFailBrowserQuery(failBrowserQuery_);
        window.site.get()->setFailAdvise(failAdvise_);
        hr = window.helper.get()->SetSite(static_cast<IConnectionPointContainer*>(window.site.get()));
        windows_.push_back(std::move(window));
        current_ = static_cast<int>(windows_.size()) - 1;
        return "window " + std::to_string(windows_.size()) + ", SetSite " + Hex(hr) + ", advised " +
               (windows_.back().site.get()->sink() != nullptr ? "yes" : "no");
    }

    Window* currentWindow() { return current_ < 0 || !windows_[current_].helper ? nullptr : &windows_[current_]; }

    std::string navigate(const std::string& url)
    {
        Window* window = currentWindow();
        if (window == nullptr)
            return "no window";
        IDispatch* sink = window->site.get()->sink();
        if (sink == nullptr)
            return "no sink";
        const NavigationResult result = FireBeforeNavigate2(sink, window->site.get()->frame(), DWString(url.c_str()).str());
        std::string line = "Invoke " + Hex(result.invokeResult) + (result.cancelled ? ", cancelled" : ", not cancelled") +
                           (result.urlChanged ? ", url changed" : ", url unchanged");
        if (timing_)
            line += ", " + std::to_string(static_cast<long long>(result.microseconds)) + " us";
        return line;
    }

    std::string close()
    {
        Window* window = currentWindow();
        if (window == nullptr)
            return "no window";
        const HRESULT hr = window->helper.get()->SetSite(nullptr);
        window->helper.reset();
        BrowserSite* site = window->site.get();
        const std::string line = "SetSite(NULL) " + Hex(hr) + ", advised " + std::to_string(site->adviseCount()) +
                                 ", unadvised " + std::to_string(site->unadviseCount());
        window->site.reset();
        return line;
    }

    std::string threads(int count)
    {
        CLSID clsid;
        const HRESULT hr = HelperClassFromKey(HKEY_LOCAL_MACHINE, clsid);
        if (FAILED(hr) || count < 1)
            return "no helper key " + Hex(hr);
        HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        UniqueKernelHandle startEvent(start);
        std::vector<std::thread> workers;
        std::vector<HRESULT> results(count, E_FAIL);
        for (int i = 0; i < count; ++i) {
            workers.emplace_back([&, i] {
                CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                {
                    ComPtr<IObjectWithSite> helper;
                    results[i] = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IObjectWithSite,
                                                  reinterpret_cast<void**>(helper.put()));
                    ComPtr<BrowserSite> site(BrowserSite::Create());
                    WaitForSingleObject(start, INFINITE);
                    if (SUCCEEDED(results[i])) {
                        helper.get()->SetSite(static_cast<IConnectionPointContainer*>(site.get()));
                        if (site.get()->sink() == nullptr)
                            results[i] = E_FAIL;
                        helper.get()->SetSite(nullptr);
                    }
                }
                CoUninitialize();
            });
        }
        SetEvent(start);
        for (std::thread& worker : workers)
            worker.join();
        int advised = 0;
        for (HRESULT result : results)
            advised += SUCCEEDED(result);
        return std::to_string(advised) + " of " + std::to_string(count) + " advised";
    }

    std::string table(const std::string& text)
    {
        CUrlHighlightTable table;
        table.init();
        table.load();
        int found = 0;
        std::string entries;
        for (int i = 0; i < table.lists.count(); ++i) {
            const std::string entry = table.lists.texts.item(i);
            if (entry.find(text) == std::string::npos)
                continue;
            ++found;
            const bool own = table.lists.processIds[i] == GetCurrentProcessId();
            // The 32 digits of the key, then the tail from "#xml".
            entries += std::string("\n  ") + (own ? "own " : "other ") + entry.substr(32);
        }
        return std::to_string(found) + " entries" + entries;
    }

    std::string unload()
    {
        HMODULE module = GetModuleHandleW(dllPath_.c_str());
        if (module == nullptr)
            return "not loaded";
        using CanUnloadProc = HRESULT(STDAPICALLTYPE*)();
        auto proc = reinterpret_cast<CanUnloadProc>(GetProcAddress(module, "DllCanUnloadNow"));
        return proc == nullptr ? "no DllCanUnloadNow" : proc() == S_OK ? "S_OK" : "S_FALSE";
    }

    std::string launch(const std::string& commandLine)
    {
        std::cout.flush();
        DWORD exitCode = 0;
        if (!RunAndWait(DWString(commandLine.c_str()).str(), true, exitCode))
            return "cannot start, error " + std::to_string(GetLastError());
        return "exit " + std::to_string(exitCode);
    }

    std::wstring dllPath_;
    std::vector<Window> windows_;
    int current_ = -1;
    bool failBrowserQuery_ = false;
    bool failAdvise_ = false;
    bool timing_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        StandInBrowser browser;
        for (int i = 1; i < argc; ++i) {
            if (std::string(argv[i]) == "--script" && i + 1 < argc) {
                std::ifstream script(argv[++i]);
                std::string line;
                while (std::getline(script, line))
                    browser.run(line);
            } else {
                browser.run(argv[i]);
            }
        }
    }
    CoUninitialize();
    RestoreCurrentUser();
    return 0;
}
