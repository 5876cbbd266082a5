// A child program of a test that dies of an unhandled exception fails the test at once: wine
// starts no debugger that waits, and RunChildProcess reports the exception.

#include "ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

std::string g_command;

TEST(ChildCrash, ChildDyingOfAnExceptionFailsTheTestAtOnce)
{
    // The probe without the test programs' own exception filter: only the prefix's settings act.
    g_command = "\"" + WinePath(KRV_HARNESS_PROBE) + "\" --gtest_filter=Probe.WritesThroughNullUnguarded";
    const ULONGLONG begin = GetTickCount64();
    EXPECT_NONFATAL_FAILURE(RunChildProcess(g_command), "ended with exception 0xC0000005");
    EXPECT_LT(GetTickCount64() - begin, 30000u);
}

TEST(ChildCrash, ChildEndingWithAnOrdinaryCodeIsNoCrash)
{
    const ChildRun run = RunChildProcess("\"" + WinePath(KRV_HARNESS_PROBE) + "\" --gtest_filter=Probe.Fails");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1);
}

} // namespace
