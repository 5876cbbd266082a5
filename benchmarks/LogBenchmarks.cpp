// The debug log: lines written from one and from four threads, and the cost of a call with
// logging off.
#include "DebugLog.h"
#include "PathFunctions.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

DString BenchmarkLogPath()
{
    DString path;
    GetTempFilePath(path, "krv_benchmark.log");
    return path;
}

void LogLines(int count)
{
    for (int i = 0; i < count; ++i)
        DebugLog("Benchmark line:", static_cast<int64>(i));
}

void DebugLog100kLines(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const DString path = BenchmarkLogPath();
    for (auto _ : state) {
        CDebugLog log;
        log.OpenLog(path.str(), false);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(LogLines, 100000 / threads);
        for (std::thread& worker : workers)
            worker.join();
    }
    RemoveFile(path.str());
    state.SetItemsProcessed(state.iterations() * 100000);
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
BENCHMARK(DebugLogCallWhileOff);
