// Linked into every test program: the first unhandled exception ends the program at once with
// one line on standard error that says what happened, where and in which test, and an exit code
// that fails the run. No debugger is started and nothing waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include <windows.h>

namespace {

LONG WINAPI EndAtUnhandledException(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const auto address = reinterpret_cast<uintptr_t>(record->ExceptionAddress);

    wchar_t modulePath[MAX_PATH] = L"?";
    uintptr_t moduleBase = 0;
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(record->ExceptionAddress), &module)) {
        GetModuleFileNameW(module, modulePath, MAX_PATH);
        moduleBase = reinterpret_cast<uintptr_t>(module);
    }
    const wchar_t* moduleName = modulePath;
    for (const wchar_t* p = modulePath; *p != L'\0'; ++p)
        if (*p == L'\\' || *p == L'/')
            moduleName = p + 1;

    char access[64] = "";
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        const ULONG_PTR kind = record->ExceptionInformation[0];
        snprintf(access, sizeof access, " (%s 0x%llx)", kind == 1 ? "write to" : kind == 8 ? "execute at" : "read from",
                 static_cast<unsigned long long>(record->ExceptionInformation[1]));
    }
    char test[512] = "";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        snprintf(test, sizeof test, " in test %s.%s", info->test_suite_name(), info->name());

    char line[1024];
    const int length = snprintf(line, sizeof line,
                                "krv-harness: unhandled exception 0x%08lX%s at 0x%llx (%ls+0x%llx)%s; the program ends\n",
                                record->ExceptionCode, access, static_cast<unsigned long long>(address), moduleName,
                                static_cast<unsigned long long>(address - moduleBase), test);
    const int shown = length < 0 ? 0 : length < static_cast<int>(sizeof line) ? length : static_cast<int>(sizeof line) - 1;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(shown), &written, nullptr);

    // Wine hands only the exit code's low byte to the Unix caller: keep it non-zero.
    const UINT exitCode = (record->ExceptionCode & 0xFF) != 0 ? record->ExceptionCode : 0xFF;
    TerminateProcess(GetCurrentProcess(), exitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The run-time library sets its own filter before the program's constructors run: this one
// replaces it.
const struct CrashGuard {
    CrashGuard()
    {
        SetUnhandledExceptionFilter(EndAtUnhandledException);
        // Unbuffered: what a test wrote stays in its log even when the program dies.
        setvbuf(stdout, nullptr, _IONBF, 0);
    }
} crashGuard;

} // namespace
