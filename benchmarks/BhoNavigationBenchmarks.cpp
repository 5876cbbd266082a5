// How long the browser helper holds the browser's thread in one BeforeNavigate2: a navigation
// without a hit-file URL, and the whole hand-off of a document whose hit file (1,000 hits) comes
// from a loopback peer (when KRV_PEER_DIR names a running peer folder): the server check, the
// fetch and the write of the hand-off table, which starts empty each time.

#include "BenchmarkHits.h"
#include "BenchmarkPeers.h"
#include "BhoClassFactory.h"
#include "BhoIdentity.h"
#include "BrowserNavigation.h"
#include "BrowserSite.h"
#include "ComPtr.h"
#include "DWString.h"
#include "PathFunctions.h"
#include "UrlHighlightTable.h"

#include <benchmark/benchmark.h>

#include <string>

#include <ocidl.h>

namespace {

class HostedHelper {
public:
    HostedHelper()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        GetTempFilePath(table_, "krvbench_handoff.log");
        SetUrlHighlightTableFileForTesting(table_.str());
        ComPtr<IClassFactory> factory;
        GetBhoClassObject(CLSID_KrvHitlumeBHO, IID_IClassFactory, reinterpret_cast<void**>(factory.put()));
        factory.get()->CreateInstance(nullptr, IID_IObjectWithSite, reinterpret_cast<void**>(helper_.put()));
        site_.reset(BrowserSite::Create());
        helper_.get()->SetSite(static_cast<IConnectionPointContainer*>(site_.get()));
    }
    ~HostedHelper()
    {
        helper_.get()->SetSite(nullptr);
        helper_.reset();
        site_.reset();
        ClearUrlHighlightTable();
        SetUrlHighlightTableFileForTesting(nullptr);
        CoUninitialize();
    }

    void navigate(const DWString& url)
    {
        benchmark::DoNotOptimize(FireBeforeNavigate2(site_.get()->sink(), site_.get()->frame(), url.str()));
    }

private:
    DString table_;
    ComPtr<IObjectWithSite> helper_;
    ComPtr<BrowserSite> site_;
};

void BM_BeforeNavigate2WithoutHitUrl(benchmark::State& state)
{
    HostedHelper helper;
    const DWString url(L"http://127.0.0.1/search/results.html?q=lumivex");
    for (auto _ : state)
        helper.navigate(url);
}
BENCHMARK(BM_BeforeNavigate2WithoutHitUrl)->UseRealTime();

void BM_BeforeNavigate2WithHitUrl(benchmark::State& state)
{
    if (!PeersRunning(state))
        return;
    const int hits = 1000;
    HttpPeers::writeFile("krvbench_hits.xml", BenchmarkHitText(hits));
    HostedHelper helper;
    const std::string document = HttpPeers::httpUrl("/files/krvbench.pdf");
    const DWString url((document + "#xml=" + HttpPeers::httpUrl("/files/krvbench_hits.xml")).c_str());
    for (auto _ : state) {
        helper.navigate(url);
        state.PauseTiming();
        DString mapped;
        const bool handedOff = LookupUrlHighlightEntry(document.c_str(), mapped) &&
                               std::string(mapped.str()).find("#data=") != std::string::npos;
        ClearUrlHighlightTable();
        state.ResumeTiming();
        if (!handedOff) {
            state.SkipWithError("the hit data did not reach the hand-off table");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * hits);
}
BENCHMARK(BM_BeforeNavigate2WithHitUrl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
