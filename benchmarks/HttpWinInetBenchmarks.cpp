// HTTP GET over WinInet against the loopback peers (tools/bench.sh starts them): a 1 MB hit file,
// and how long a request takes to give up on a server that never answers.
#include "BenchmarkPeers.h"
#include "HttpWinInetRequest.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void HttpGet1MBHitFile(benchmark::State& state)
{
    if (!PeersRunning(state))
        return;
    const DWString url(HttpPeers::httpUrl("/bytes/1048576").c_str());
    for (auto _ : state) {
        CHttpRequestInfo info;
        info.url = url;
        if (!HttpWinInetRequest::Get(info) || info.result.length() != 1048576) {
            state.SkipWithError(info.errorText.str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * 1048576);
}
BENCHMARK(HttpGet1MBHitFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// With a time-out of 500 ms; the request must fail with ERROR_INTERNET_TIMEOUT (wine reports an
// aborted connection instead).
void HttpGetSilentServerTimeout(benchmark::State& state)
{
    if (!PeersRunning(state))
        return;
    const DWString url(("http://127.0.0.1:" + std::to_string(HttpPeers::silentPort()) + "/never").c_str());
    for (auto _ : state) {
        CHttpRequestInfo info;
        info.url = url;
        info.timeoutMs = 500;
        if (HttpWinInetRequest::Get(info) || (info.errorCode != 12002 && info.errorCode != 12030)) {
            state.SkipWithError("the silent server did not time out");
            break;
        }
    }
}
BENCHMARK(HttpGetSilentServerTimeout)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
