// The arenas against malloc/free, and the string hash table against std::unordered_map, side by
// side in one run: compare the times of each pair.
#include "CMemAllocator.h"
#include "CMemAllocator8.h"
#include "CStringHashTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Each table benchmark sets and then finds every one of these keys, so one iteration is 200,000
// operations.
const int kKeyCount = 100000;
const int kRequestsPerCycle = 1000;

const std::vector<std::string>& Keys()
{
    // Built once, on the first call: each benchmark calls Keys() before its timed loop, so
    // building the strings is never timed.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        k.reserve(kKeyCount);
        for (int i = 0; i < kKeyCount; ++i)
            k.push_back("C:\\Temp\\~~KorvaneTemp_" + std::to_string(i * 2654435761u) + ".tmp");
        return k;
    }();
    return keys;
}

// Request sizes of short strings and small records: 8 to 200 bytes.
int64 RequestSize(int i)
{
    // (i * 37) % 193 lies in 0..192. For example, i = 0 gives 8 and i = 6 gives 8 + 222 % 193 =
    // 37.
    return 8 + (i * 37) % 193;
}

void StringHashTableSetFind(benchmark::State& state)
{
    const std::vector<std::string>& keys = Keys();
    for (auto _ : state) {
        // The table is built inside the loop, so its growth and destruction are timed along with
        // the sets and finds.
        CStringHashTable table;
        for (int i = 0; i < kKeyCount; ++i)
            table.set(keys[i].c_str(), i);
        int64 sum = 0;
        for (int i = 0; i < kKeyCount; ++i) {
            int value = 0;
            table.find(keys[i].c_str(), &value);
            sum += value;
        }
        // Using the sum keeps the lookups from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount * 2);
}

void UnorderedMapSetFind(benchmark::State& state)
{
    const std::vector<std::string>& keys = Keys();
    for (auto _ : state) {
        std::unordered_map<std::string, int> table;
        for (int i = 0; i < kKeyCount; ++i)
            table[keys[i]] = i;
        int64 sum = 0;
        for (int i = 0; i < kKeyCount; ++i) {
            auto found = table.find(keys[i]);
            if (found != table.end())
                sum += found->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount * 2);
}

void CMemAllocatorCycles(benchmark::State& state)
{
    // The arena outlives the loop. Each cycle makes 1,000 requests and then one reset, so the
    // reset's cost is spread over the counted requests.
    CMemAllocator arena;
    for (auto _ : state) {
        for (int i = 0; i < kRequestsPerCycle; ++i)
            benchmark::DoNotOptimize(arena.allocate(RequestSize(i)));
        arena.reset();
    }
    state.SetItemsProcessed(state.iterations() * kRequestsPerCycle);
}

void CMemAllocator8Cycles(benchmark::State& state)
{
    Arenas::CMemAllocator8 arena(nullptr, 8064);
    for (auto _ : state) {
        for (int i = 0; i < kRequestsPerCycle; ++i)
            benchmark::DoNotOptimize(arena.allocate(RequestSize(i)));
        arena.reset();
    }
    state.SetItemsProcessed(state.iterations() * kRequestsPerCycle);
}

void MallocFreeCycles(benchmark::State& state)
{
    // The vector is allocated once, so only the malloc and free calls are timed. Each cycle frees
    // every block it took, like the arenas' reset.
    std::vector<void*> blocks(kRequestsPerCycle);
    for (auto _ : state) {
        for (int i = 0; i < kRequestsPerCycle; ++i) {
            blocks[i] = std::malloc(static_cast<size_t>(RequestSize(i)));
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (void* block : blocks)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * kRequestsPerCycle);
}

} // namespace

// The two table benchmarks report in milliseconds because one iteration does 200,000 operations.
// The allocators keep the default unit.
BENCHMARK(StringHashTableSetFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnorderedMapSetFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CMemAllocatorCycles)->UseRealTime();
BENCHMARK(CMemAllocator8Cycles)->UseRealTime();
BENCHMARK(MallocFreeCycles)->UseRealTime();
