#pragma once
// Runs the stand-in viewer with the plug-in on a script, in a process of its own
// (ViewerWithUserKey.exe): the plug-in's temporary folder (and so its log) is a test folder, and
// its HKEY_CURRENT_USER a throwaway key.

#include "ChildProcess.h"
#include "SpecialFolders.h"
#include "DString.h"
#include "DWString.h"
#include "TestFolder.h"
#include "ThrowawayKey.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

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
    // The temporary folder is missing, so that the plug-in's log falls back to the low-integrity
    // temporary folder (the log is read, and removed, there).
    bool logBlockedInTemp = false;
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
                                  key.put(), nullptr),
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

    std::string logPath = folder.file("Korvane_HitlumePlugin.log");
    std::string tempFolder = folder.path();
    if (options.logBlockedInTemp) {
        tempFolder = folder.file("missing");
        DString lowFolder;
        EXPECT_TRUE(GetLowIntegrityTempFolder(lowFolder));
        lowFolder.appendPath("Korvane_HitlumePlugin.log");
        logPath = lowFolder.str();
        RemoveFile(logPath.c_str());
    }
    const ChildRun run = RunChildProcess(command, tempFolder);
    EXPECT_TRUE(run.ended) << "the viewer did not end";
    result.exitCode = run.exitCode;
    result.output = run.output;
    result.log = TestFolder::ReadBytes(logPath);
    if (options.logBlockedInTemp)
        RemoveFile(logPath.c_str());
    result.blocks = SplitBlocks(result.output);
    return result;
}
