#pragma once
// The section markers around each command and notification in the debug log, and the guard
// that keeps C++ exceptions inside the callbacks the viewer calls.

#include <exception>

// When the current log is on: a line of 62 "=", the name (and " " + detail when given), the
// line of "=" again.
void DebugLogSectionStart(const char* name, const char* detail = nullptr);
// When the current log is on: "Done " + name, then the line of "=".
void DebugLogSectionDone(const char* name);

// Logs that a callback ended by an exception: "Exception in " + callback + ": " + what.
void LogCallbackException(const char* callback, const char* what);

// Runs body() for the viewer and returns its result; an exception is logged and failed is
// returned instead, so that none ever reaches the viewer.
template <typename Result, typename Body>
Result GuardCallback(const char* callback, Result failed, const Body& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        LogCallbackException(callback, e.what());
    } catch (...) {
        LogCallbackException(callback, "unknown exception");
    }
    return failed;
}

// The same for callbacks without a result.
template <typename Body>
void GuardCallback(const char* callback, const Body& body) noexcept
{
    GuardCallback(callback, 0, [&body] {
        body();
        return 0;
    });
}
