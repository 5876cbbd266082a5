// A test program for the harness's own test (harness_verdict.sh): each test ends the run in one
// of the ways the harness must tell apart. Never run as a test of its own.

#include <gtest/gtest.h>

#include <cstdio>

#include <windows.h>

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
