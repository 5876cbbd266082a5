// UTF-8 <-> UTF-16 on 1 MB of mixed text (ASCII, 2-, 3- and 4-byte sequences): the library's
// converters and string members side by side with Windows' MultiByteToWideChar and
// WideCharToMultiByte (CP_UTF8) in the same run.
#include "DString.h"
#include "DWString.h"
#include "TextEncodings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const size_t kTextBytes = 1 << 20;

// 1 MB of UTF-8: per 8 characters 5 ASCII, one 2-byte (Latin), one 3-byte (CJK) and one
// 4-byte (emoji) sequence: 14 bytes per cycle, 5 of them ASCII.
const std::string& MixedUtf8()
{
    static const std::string text = [] {
        const char* const ascii = "The quick brown fox jumps over the lazy dog 0123456789";
        const char* const latin[] = {"\xC3\xA9", "\xC3\xB6", "\xC3\x9F", "\xC5\x82"};
        const char* const cjk[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE2\x82\xAC", "\xE3\x81\x82"};
        const char* const emoji[] = {"\xF0\x9F\x98\x80", "\xF0\x9F\x8C\x8D", "\xF0\x9D\x84\x9E"};
        std::string s;
        s.reserve(kTextBytes + 8);
        size_t a = 0;
        for (size_t i = 0; s.size() + 4 <= kTextBytes; ++i) {
            switch (i % 8) {
            case 2:
                s += latin[i / 8 % 4];
                break;
            case 5:
                s += cjk[i / 8 % 4];
                break;
            case 7:
                s += emoji[i / 8 % 3];
                break;
            default:
                s += ascii[a++ % 54];
                break;
            }
        }
        while (s.size() < kTextBytes)
            s += 'x';
        return s;
    }();
    return text;
}

// The UTF-16 form, decoded once.
const std::wstring& MixedUtf16()
{
    static const std::wstring text = [] {
        const std::string& utf8 = MixedUtf8();
        std::wstring w(utf8.size() + 1, L'\0');
        const int64 n = ConvertUtf8ToUtf16(&w[0], static_cast<int64>(w.size()), utf8.data(),
                                           static_cast<int64>(utf8.size()), nullptr);
        w.resize(static_cast<size_t>(n));
        return w;
    }();
    return text;
}

void Utf8ToUtf16_Library(benchmark::State& state)
{
    const std::string& in = MixedUtf8();
    std::vector<wchar_t> out(in.size() + 1);
    for (auto _ : state) {
        int64 needed = 0;
        const int64 n = ConvertUtf8ToUtf16(out.data(), static_cast<int64>(out.size()), in.data(),
                                           static_cast<int64>(in.size()), &needed);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}

void Utf8ToUtf16_DWStringAssign(benchmark::State& state)
{
    const std::string& in = MixedUtf8();
    DWString s;
    for (auto _ : state) {
        s.assign(in.data(), static_cast<ptrdiff_t>(in.size()));
        benchmark::DoNotOptimize(s.str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}

void Utf16ToUtf8_Library(benchmark::State& state)
{
    const std::wstring& in = MixedUtf16();
    // The library writes each unit of a pair on its own: up to 3 bytes per unit.
    std::vector<char> out(in.size() * 3 + 1);
    for (auto _ : state) {
        int64 needed = 0;
        const int64 n = ConvertUtf16ToUtf8(out.data(), static_cast<int64>(out.size()), in.data(),
                                           static_cast<int64>(in.size()), &needed);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MixedUtf8().size());
}

void Utf16ToUtf8_DStringAssignWide(benchmark::State& state)
{
    const std::wstring& in = MixedUtf16();
    DString s;
    for (auto _ : state) {
        s.assignWide(in.data(), static_cast<int64>(in.size()));
        benchmark::DoNotOptimize(s.str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MixedUtf8().size());
}

#ifdef _WIN32
void Utf8ToUtf16_Windows(benchmark::State& state)
{
    const std::string& in = MixedUtf8();
    std::vector<wchar_t> out(in.size() + 1);
    for (auto _ : state) {
        const int n = MultiByteToWideChar(CP_UTF8, 0, in.data(), static_cast<int>(in.size()),
                                          out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}

void Utf16ToUtf8_Windows(benchmark::State& state)
{
    const std::wstring& in = MixedUtf16();
    std::vector<char> out(in.size() * 3 + 1);
    for (auto _ : state) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()),
                                          out.data(), static_cast<int>(out.size()), nullptr,
                                          nullptr);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MixedUtf8().size());
}
#endif

} // namespace

BENCHMARK(Utf8ToUtf16_Library);
BENCHMARK(Utf8ToUtf16_DWStringAssign);
#ifdef _WIN32
BENCHMARK(Utf8ToUtf16_Windows);
#endif
BENCHMARK(Utf16ToUtf8_Library);
BENCHMARK(Utf16ToUtf8_DStringAssignWide);
#ifdef _WIN32
BENCHMARK(Utf16ToUtf8_Windows);
#endif
