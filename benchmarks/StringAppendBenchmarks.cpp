// Appending many short pieces: DString against std::string, side by side.
#include "DString.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The piece lengths total 24 characters per cycle of eight, so 65536 appends make 8,192 cycles, or
// 196,608 characters.
const char* const kPieces[] = {"a", "bc", "def", "ghij", "klmno", "pq", "r", "stuvwx"};
const int kPieceCount = sizeof kPieces / sizeof kPieces[0];

void DStringAppendShortPieces(benchmark::State& state)
{
    const int64 count = state.range(0);
    for (auto _ : state) {
        // A fresh string each iteration, so growth from empty is part of the timing.
        DString s;
        for (int64 i = 0; i < count; ++i)
            s.append(kPieces[i % kPieceCount]);
        benchmark::DoNotOptimize(s.str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void StdStringAppendShortPieces(benchmark::State& state)
{
    const int64 count = state.range(0);
    for (auto _ : state) {
        std::string s;
        for (int64 i = 0; i < count; ++i)
            s.append(kPieces[i % kPieceCount]);
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void DStringAppendChars(benchmark::State& state)
{
    const int64 count = state.range(0);
    for (auto _ : state) {
        DString s;
        for (int64 i = 0; i < count; ++i)
            s.append(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void StdStringAppendChars(benchmark::State& state)
{
    const int64 count = state.range(0);
    for (auto _ : state) {
        std::string s;
        for (int64 i = 0; i < count; ++i)
            s.push_back(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

// The counts give short, medium and long strings from the same pieces. Per-character appends start
// at 1024.
BENCHMARK(DStringAppendShortPieces)->Arg(16)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(StdStringAppendShortPieces)->Arg(16)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(DStringAppendChars)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(StdStringAppendChars)->Arg(1024)->Arg(65536)->UseRealTime();
