#pragma once
// The loopback peers that tools/bench.sh starts, for the benchmarks that talk to them.

#include "HttpPeers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// true when the peers run; otherwise the benchmark is skipped with the reason.
inline bool PeersRunning(benchmark::State& state)
{
    const char* dir = std::getenv("KRV_PEER_DIR");
    if (dir && *dir)
        return true;
    state.SkipWithError("KRV_PEER_DIR is not set: run through tools/bench.sh");
    return false;
}
