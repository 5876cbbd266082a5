#pragma once
// Property checks of the fuzz targets: a failed property prints what failed and aborts, which
// libFuzzer reports as a crash with the input that caused it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, what)                                                                 \
    do {                                                                                            \
        if (!(condition))                                                                           \
            FuzzPropertyFailed(#condition, what, __FILE__, __LINE__);                               \
    } while (0)

[[noreturn]] inline void FuzzPropertyFailed(const char* condition, const std::string& what, const char* file, int line)
{
    std::fprintf(stderr, "Property failed at %s:%d: %s\n  %s\n", file, line, condition, what.c_str());
    std::abort();
}

// The input as a text: bytes up to the first NUL, as the parsers read C strings.
inline std::string InputText(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}
