#pragma once
// Runs the stand-in viewer with the plug-in on a script, in a process of its own
// (ViewerWithUserKey.exe): the plug-in's temporary folder (and so its log) is a test folder, and
// its HKEY_CURRENT_USER a throwaway key.

#include "DString.h"
#include "DWString.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

// A Unix path of the build as wine shows it.
inline std::string WinePath(const char* path)
{
    std::string text = path;
    if (!text.empty() && text[0] == '/')
        text = "Z:" + text;
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

// The output of one command of the script: its echo line ("> menu ...") and the lines below.
struct ViewerBlock {
    std::string command;
    std::string text;
    bool has(const std::string& piece) const { return text.find(piece) != std::string::npos; }
};

struct ViewerResult {
    int exitCode = -1;
    std::string output;
    std::string log; // the plug-in's log file; empty without logging
    std::vector<ViewerBlock> blocks;

    // The blocks of the commands that start with command, in order.
    std::vector<const ViewerBlock*> blocksOf(const std::string& command) const
    {
        std::vector<const ViewerBlock*> found;
        for (const ViewerBlock& block : blocks)
            if (block.command.compare(0, command.size(), command) == 0)
                found.push_back(&block);
        return found;
    }
    const ViewerBlock& last(const std::string& command) const
    {
        static const ViewerBlock none;
        const std::vector<const ViewerBlock*> found = blocksOf(command);
        return found.empty() ? none : *found.back();
    }
    bool has(const std::string& piece) const { return output.find(piece) != std::string::npos; }
    int logCount(const std::string& piece) const
    {
        int n = 0;
        for (size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1))
            ++n;
        return n;
    }
};

// The plug-in's options for a run, written into the throwaway key that stands for
// HKEY_CURRENT_USER.
struct ViewerOptions {
    bool logging = true;
    std::string nextHitKey;  // empty: the default
    std::string prevHitKey;
    std::vector<std::string> settings; // script lines before the script: "set-version 7.0", ...
};

inline std::vector<ViewerBlock> SplitBlocks(const std::string& output)
{
    std::vector<ViewerBlock> blocks;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 2, "> ") == 0 || line.compare(0, 2, "= ") == 0)
            blocks.push_back(ViewerBlock {line.substr(2), ""});
        else if (!blocks.empty())
            blocks.back().text += line + "\n";
        else
            blocks.push_back(ViewerBlock {"", line + "\n"});
        start = end + 1;
    }
    return blocks;
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::string& value) : name_(name)
    {
        wchar_t old[32768];
        const DWORD length = GetEnvironmentVariableW(name, old, 32768);
        hadValue_ = length > 0 && length < 32768;
        if (hadValue_)
            old_ = old;
        SetEnvironmentVariableW(name, DWString(value.c_str()).str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(name_, hadValue_ ? old_.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name_;
    std::wstring old_;
    bool hadValue_ = false;
};

// Runs the viewer with the plug-in on script; waits at most two minutes.
inline ViewerResult RunViewer(const std::string& script, const ViewerOptions& options = ViewerOptions())
{
    ViewerResult result;
    TestFolder folder;
    ThrowawayKey user;
    const std::string optionsPath = "Software\\Korvane Corp.\\Korvane\\PlugIns\\krvhitlume.api";
    {
        RegistryKeyHandle key;
        EXPECT_EQ(RegCreateKeyExW(user.key(), Wide(optionsPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.receive(), nullptr),
                  ERROR_SUCCESS);
        const DWORD logging = options.logging ? 1 : 0;
        RegSetValueExW(key.get(), L"EnableLogging", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&logging), sizeof logging);
        const auto setText = [&key](const wchar_t* name, const std::string& value) {
            if (value.empty())
                return;
            const std::wstring wide = Wide(value);
            RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
        };
        setText(L"NextHitKey", options.nextHitKey);
        setText(L"PrevHitKey", options.prevHitKey);
    }
    const std::string scriptFile = folder.file("run.script");
    {
        std::string lines = "plugin \"" + WinePath(KRV_PLUGIN_API) + "\"\n";
        for (const std::string& setting : options.settings)
            lines += setting + "\n";
        DString text((lines + script).c_str());
        EXPECT_EQ(text.saveToFile(scriptFile.c_str(), false), 0u);
    }

    const std::string command =
        "\"" + WinePath(KRV_VIEWER_WITH_USER_KEY) + "\" \"" + user.path() + "\" \"" + scriptFile + "\"";

    SECURITY_ATTRIBUTES inherit {sizeof inherit, nullptr, TRUE};
    UniqueKernelHandle readEnd;
    UniqueKernelHandle writeEnd;
    {
        HANDLE r = nullptr;
        HANDLE w = nullptr;
        EXPECT_TRUE(CreatePipe(&r, &w, &inherit, 0));
        readEnd.reset(r);
        writeEnd.reset(w);
        SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    startup.hStdInput = nullptr;
    PROCESS_INFORMATION process {};
    {
        ScopedEnvironment temp(L"TEMP", folder.path());
        ScopedEnvironment tmp(L"TMP", folder.path());
        DWString wideCommand(command.c_str());
        const BOOL started = CreateProcessW(nullptr, wideCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &process);
        EXPECT_TRUE(started) << command;
        if (!started)
            return result;
    }
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);
    writeEnd.reset();
    // Reads until the viewer has ended and the pipe is drained (another process may still hold
    // the pipe's write end), for at most two minutes.
    char buffer[4096];
    bool ended = false;
    for (int waited = 0; waited < 120000;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr))
            break;
        if (available > 0) {
            DWORD got = 0;
            if (!ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) || got == 0)
                break;
            result.output.append(buffer, got);
            continue;
        }
        if (ended)
            break;
        ended = WaitForSingleObject(processHandle.get(), 20) == WAIT_OBJECT_0;
        waited += 20;
    }
    if (!ended) // the pipe closed first
        ended = WaitForSingleObject(processHandle.get(), 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the viewer did not end";
    DWORD exitCode = 0;
    GetExitCodeProcess(processHandle.get(), &exitCode);
    result.exitCode = static_cast<int>(exitCode);
    result.log = TestFolder::ReadBytes(folder.file("Korvane_HitlumePlugin.log"));
    result.blocks = SplitBlocks(result.output);
    return result;
}
