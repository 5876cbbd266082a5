// The debug log: lines a second written from one and from four threads (the file opened before
// the timing; one thread is the baseline of four), beside the floor its rule sets (one WriteFile
// per line under a lock), and the cost of a call with logging off.
#include "DebugLog.h"
#include "PathFunctions.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

DString BenchmarkLogPath()
{
    DString path;
    GetTempFilePath(path, "krv_benchmark.log");
    return path;
}

// 100,000 lines written by writeLines (count) from threads threads at once, for each iteration.
template <typename WriteLines>
void WriteFromThreads(benchmark::State& state, int threads, WriteLines writeLines)
{
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(writeLines, 100000 / threads);
        for (std::thread& worker : workers)
            worker.join();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

void LogLines(int count)
{
    for (int i = 0; i < count; ++i)
        DebugLog("Benchmark line:", static_cast<int64>(i));
}

// 100,000 lines from state.range(0) threads into a log opened before the timing.
void WriteLines(benchmark::State& state, const DString& path)
{
    const int threads = static_cast<int>(state.range(0));
    CDebugLog log;
    log.OpenLog(path.str(), false);
    WriteFromThreads(state, threads, LogLines);
}

void DebugLog100kLines(benchmark::State& state)
{
    const DString path = BenchmarkLogPath();
    WriteLines(state, path);
    RemoveFile(path.str());
}

// The floor under the log's rule: the same lines formatted with snprintf and written with one
// WriteFile each while a critical section is held, from state.range(0) threads.
void LockedWriteFileLines(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const DString path = BenchmarkLogPath();
    HANDLE file = CreateFileA(path.str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    CRITICAL_SECTION lock;
    InitializeCriticalSectionAndSpinCount(&lock, 4000);
    auto writeLines = [&](int count) {
        for (int i = 0; i < count; ++i) {
            char line[64];
            const int length = std::snprintf(line, sizeof line, "Benchmark line: %d\r\n", i);
            EnterCriticalSection(&lock);
            DWORD written = 0;
            WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
            LeaveCriticalSection(&lock);
        }
    };
    WriteFromThreads(state, threads, writeLines);
    DeleteCriticalSection(&lock);
    CloseHandle(file);
    RemoveFile(path.str());
}

void DebugLogCallWhileOff(benchmark::State& state)
{
    CDebugLog log; // current, never opened: off
    int64 i = 0;
    for (auto _ : state)
        DebugLog("Benchmark line:", ++i);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(DebugLog100kLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LockedWriteFileLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DebugLogCallWhileOff)->UseRealTime();
