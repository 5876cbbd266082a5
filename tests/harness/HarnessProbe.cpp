// A test program for the harness's own test (harness_verdict.sh): each test ends the run in one
// of the ways the harness must tell apart. Never run as a test of its own.

#include <gtest/gtest.h>

#include <cstdio>

#include <windows.h>

namespace {

// Ends before main with exit code 1 and without writing anything, as a start that wine's loader
// failed: always when KRV_PROBE_SILENT_EXIT is "always", once when it names a file that exists
// (the file is deleted).
const struct SilentStartFailure {
    SilentStartFailure()
    {
        char value[MAX_PATH] = "";
        const DWORD length = GetEnvironmentVariableA("KRV_PROBE_SILENT_EXIT", value, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        if (lstrcmpA(value, "always") == 0 || DeleteFileA(value))
            ExitProcess(1);
    }
} silentStartFailure;

} // namespace

TEST(Probe, Passes) { SUCCEED(); }

TEST(Probe, Fails) { ADD_FAILURE() << "a failure on purpose"; }

// Dies half-way with exit code 0, before the summary.
TEST(Probe, ExitsEarlyWithZero)
{
    std::fflush(nullptr);
    ExitProcess(0);
}

TEST(Probe, WritesThroughNull)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

// As a program without the test programs' exception filter: what wine itself does.
TEST(Probe, WritesThroughNullUnguarded)
{
    SetUnhandledExceptionFilter(nullptr);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
