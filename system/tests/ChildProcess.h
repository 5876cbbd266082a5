#pragma once
// Tests that run a program of the build in a process of its own: wine's view of a build path, an
// environment variable set for a while, and a child run with its standard output captured.

#include "DWString.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// The exit code of a program that died of an unhandled exception (the exception's code).
inline bool IsCrashExitCode(DWORD code)
{
    const DWORD crashes[] = {
        0xC0000005, // access violation
        0xC000001D, // illegal instruction
        0xC0000094, // integer division by zero
        0xC0000096, // privileged instruction
        0xC00000FD, // stack overflow
        0xC0000374, // heap corruption
        0xC0000409, // stack buffer overrun, fast fail
        0xC0000420, // assertion failure
        0x80000003, // breakpoint
    };
    for (DWORD crash : crashes)
        if (code == crash)
            return true;
    return false;
}

struct ChildRun {
    bool ended = false;
    int exitCode = -1;
    // What the child and its own children wrote to standard output and error, without carriage
    // returns.
    std::string output;
};

// Runs commandLine, with tempFolder (when not empty) as TEMP and TMP, and reads its output until
// it has ended and the pipe is drained, for at most two minutes. A child that died of an unhandled
// exception fails the test, whatever it wrote. The pipe is polled: a process
// started on the way (wine's desktop) may keep its write end open long after the child ended.
inline ChildRun RunChildProcess(const std::string& commandLine, const std::string& tempFolder = std::string())
{
    ChildRun run;
    SECURITY_ATTRIBUTES inherit {sizeof inherit, nullptr, TRUE};
    UniqueKernelHandle readEnd;
    UniqueKernelHandle writeEnd;
    {
        HANDLE r = nullptr;
        HANDLE w = nullptr;
        if (!CreatePipe(&r, &w, &inherit, 0)) {
            ADD_FAILURE() << "no pipe for " << commandLine;
            return run;
        }
        readEnd.reset(r);
        writeEnd.reset(w);
        SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    PROCESS_INFORMATION process {};
    {
        std::unique_ptr<ScopedEnvironment> tempVariable, tmpVariable;
        if (!tempFolder.empty()) {
            tempVariable.reset(new ScopedEnvironment(L"TEMP", tempFolder));
            tmpVariable.reset(new ScopedEnvironment(L"TMP", tempFolder));
        }
        DWString wide(commandLine.c_str());
        if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
            return run;
        }
    }
    UniqueKernelHandle processHandle(process.hProcess);
    UniqueKernelHandle threadHandle(process.hThread);
    writeEnd.reset();
    std::string output;
    char buffer[4096];
    for (int waited = 0; waited < 120000;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr))
            break;
        if (available > 0) {
            DWORD got = 0;
            if (!ReadFile(readEnd.get(), buffer, sizeof buffer, &got, nullptr) || got == 0)
                break;
            output.append(buffer, got);
            continue;
        }
        if (run.ended)
            break;
        run.ended = WaitForSingleObject(processHandle.get(), 20) == WAIT_OBJECT_0;
        waited += 20;
    }
    if (!run.ended) // the pipe closed first
        run.ended = WaitForSingleObject(processHandle.get(), 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(run.ended) << "did not end: " << commandLine;
    DWORD exitCode = 0;
    if (GetExitCodeProcess(processHandle.get(), &exitCode))
        run.exitCode = static_cast<int>(exitCode);
    if (run.ended && IsCrashExitCode(exitCode))
        ADD_FAILURE() << commandLine << " ended with exception 0x" << std::hex << std::uppercase << exitCode;
    for (char c : output)
        if (c != '\r')
            run.output += c;
    return run;
}
