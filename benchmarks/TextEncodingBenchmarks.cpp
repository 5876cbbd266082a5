// UTF-8 <-> UTF-16 on 1 MB of ASCII-heavy and of mixed text: the library's converters and string
// members side by side with Windows' MultiByteToWideChar and WideCharToMultiByte (CP_UTF8), the
// baseline, in the same run.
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

// The two texts, both without characters above U+FFFF (the library writes those unit by unit, so
// both sides would not do the same work).
enum TextKind { kAsciiHeavy = 0, kMixed = 1 };

// 1 MB of UTF-8. Mixed: per 8 characters 5 ASCII, one 2-byte (Latin) and two 3-byte (CJK)
// sequences. ASCII-heavy: one 2-byte sequence per 64 characters, the others ASCII (prose in a
// Latin script).
std::string MakeUtf8(TextKind kind)
{
    const char* const ascii = "The quick brown fox jumps over the lazy dog 0123456789";
    const char* const latin[] = {"\xC3\xA9", "\xC3\xB6", "\xC3\x9F", "\xC5\x82"};
    const char* const cjk[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xE2\x82\xAC", "\xE3\x81\x82"};
    std::string s;
    s.reserve(kTextBytes + 8);
    size_t a = 0;
    for (size_t i = 0; s.size() + 4 <= kTextBytes; ++i) {
        const size_t slot = kind == kMixed ? i % 8 : i % 64;
        if (slot == 2)
            s += latin[i / 8 % 4];
        else if (kind == kMixed && (slot == 5 || slot == 7))
            s += cjk[i / 8 % 4];
        else
            s += ascii[a++ % 54];
    }
    while (s.size() < kTextBytes)
        s += 'x';
    return s;
}

const std::string& Utf8Text(int64_t kind)
{
    static const std::string texts[] = {MakeUtf8(kAsciiHeavy), MakeUtf8(kMixed)};
    return texts[kind];
}

std::wstring MakeUtf16(const std::string& utf8)
{
    std::wstring w(utf8.size() + 1, L'\0');
    const int64 n = ConvertUtf8ToUtf16(&w[0], static_cast<int64>(w.size()), utf8.data(),
                                       static_cast<int64>(utf8.size()), nullptr);
    w.resize(static_cast<size_t>(n));
    return w;
}

// The UTF-16 form, decoded once.
const std::wstring& Utf16Text(int64_t kind)
{
    static const std::wstring texts[] = {MakeUtf16(Utf8Text(kAsciiHeavy)), MakeUtf16(Utf8Text(kMixed))};
    return texts[kind];
}

void Utf8ToUtf16_Library(benchmark::State& state)
{
    const std::string& in = Utf8Text(state.range(0));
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
    const std::string& in = Utf8Text(state.range(0));
    DWString s;
    for (auto _ : state) {
        s.assign(in.data(), static_cast<ptrdiff_t>(in.size()));
        benchmark::DoNotOptimize(s.str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}

void Utf16ToUtf8_Library(benchmark::State& state)
{
    const std::wstring& in = Utf16Text(state.range(0));
    // The library writes each unit of a pair on its own: up to 3 bytes per unit.
    std::vector<char> out(in.size() * 3 + 1);
    for (auto _ : state) {
        int64 needed = 0;
        const int64 n = ConvertUtf16ToUtf8(out.data(), static_cast<int64>(out.size()), in.data(),
                                           static_cast<int64>(in.size()), &needed);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Utf8Text(state.range(0)).size());
}

void Utf16ToUtf8_DStringAssignWide(benchmark::State& state)
{
    const std::wstring& in = Utf16Text(state.range(0));
    DString s;
    for (auto _ : state) {
        s.assignWide(in.data(), static_cast<int64>(in.size()));
        benchmark::DoNotOptimize(s.str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Utf8Text(state.range(0)).size());
}

#ifdef _WIN32
void Utf8ToUtf16_Windows(benchmark::State& state)
{
    const std::string& in = Utf8Text(state.range(0));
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
    const std::wstring& in = Utf16Text(state.range(0));
    std::vector<char> out(in.size() * 3 + 1);
    for (auto _ : state) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()),
                                          out.data(), static_cast<int>(out.size()), nullptr,
                                          nullptr);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Utf8Text(state.range(0)).size());
}
#endif

} // namespace

#define TEXT_BENCHMARK(name) BENCHMARK(name)->ArgName("mixed")->Arg(kAsciiHeavy)->Arg(kMixed)->UseRealTime()
TEXT_BENCHMARK(Utf8ToUtf16_Library);
TEXT_BENCHMARK(Utf8ToUtf16_DWStringAssign);
#ifdef _WIN32
TEXT_BENCHMARK(Utf8ToUtf16_Windows);
#endif
TEXT_BENCHMARK(Utf16ToUtf8_Library);
TEXT_BENCHMARK(Utf16ToUtf8_DStringAssignWide);
#ifdef _WIN32
TEXT_BENCHMARK(Utf16ToUtf8_Windows);
#endif
