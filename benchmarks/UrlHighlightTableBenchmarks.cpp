// The URL hand-off table: loading and rewriting a full table of 31 entries of 64 KB.
#include "DFile.h"
#include "PathFunctions.h"
#include "UrlHighlightTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void UrlHighlightTableLoadAndWrite(benchmark::State& state)
{
    DString path;
    GetTempFilePath(path, "krv_benchmark_pxtbl.log");
    {
        CUrlHighlightTable table;
        table.setFileName(path.str());
        for (int i = 0; i < kUrlHighlightMaxEntries; ++i) {
            std::string url = "http://server/doc" + std::to_string(i) + ".pdf#xml=http://server/hits.xml#data=";
            url.resize(0x10000, 'd');
            table.addEntry(url.c_str(), 0);
        }
        table.write();
    }
    for (auto _ : state) {
        CUrlHighlightTable table;
        table.setFileName(path.str());
        CUrlHighlightTableLock lock(path.str());
        table.load();
        table.write();
        benchmark::DoNotOptimize(table.lists.count());
    }
    state.SetBytesProcessed(state.iterations() * kUrlHighlightMaxEntries * 0x10000);
    RemoveFile(path.str());
    DString lock(path);
    lock << ".lock";
    RemoveFile(lock.str());
}
BENCHMARK(UrlHighlightTableLoadAndWrite)->Unit(benchmark::kMillisecond);

} // namespace
