/*
 * Two inline helpers change the running process's environment: on Windows they widen the name and
 * value and call SetEnvironmentVariableW, elsewhere they call setenv and unsetenv.
 */
#pragma once
// Setting and removing this process's environment variables in tests, with the system's own
// calls.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

inline void SetVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // Each byte becomes one wchar_t without decoding, so only ASCII names and values keep their
    // meaning.
    const std::wstring wideName(name, name + std::strlen(name));
    const std::wstring wideValue(value, value + std::strlen(value));
    // A fatal assertion inside a void helper returns from this helper only, so the calling test
    // keeps running after a failed set.
    ASSERT_TRUE(SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str()));
#else
    ASSERT_EQ(setenv(name, value, 1), 0);
#endif
}

inline void UnsetVariable(const char* name)
{
#ifdef _WIN32
    const std::wstring wideName(name, name + std::strlen(name));
    // A null value deletes the variable; the result is ignored, so removing a name that is not set
    // does not fail the test.
    SetEnvironmentVariableW(wideName.c_str(), nullptr);
#else
    unsetenv(name);
#endif
}
