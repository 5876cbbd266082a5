// How long the browser helper holds the browser's thread in one BeforeNavigate2: a navigation
// without a hit-file URL, and one whose hit file comes from a loopback peer (when KRV_PEER_DIR
// names a running peer folder).

#include "BhoClassFactory.h"
#include "BhoIdentity.h"
#include "BrowserNavigation.h"
#include "BrowserSite.h"
#include "ComPtr.h"
#include "DWString.h"
#include "PathFunctions.h"
#include "UrlHighlightTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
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

// The HTTP port of the loopback peers, 0 when none runs.
int PeerPort()
{
    const char* dir = std::getenv("KRV_PEER_DIR");
    if (dir == nullptr || *dir == 0)
        return 0;
    std::string path = dir;
    if (path[0] == '/')
        path = "Z:" + path;
    std::ifstream env(path + "/peers.env");
    std::string line;
    while (std::getline(env, line))
        if (line.rfind("HTTP_PORT=", 0) == 0)
            return std::atoi(line.c_str() + 10);
    return 0;
}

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
    const int port = PeerPort();
    if (port == 0) {
        state.SkipWithError("no loopback peer (KRV_PEER_DIR)");
        return;
    }
    HostedHelper helper;
    // /status/200 answers at once; its page is not hit data, so the table stays as it is.
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const DWString url((base + "/files/doc.pdf#xml=" + base + "/status/200").c_str());
    for (auto _ : state)
        helper.navigate(url);
}
BENCHMARK(BM_BeforeNavigate2WithHitUrl)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
