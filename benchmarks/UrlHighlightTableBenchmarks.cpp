// The URL hand-off table: loading and rewriting a full table of 31 entries, of 64 KB URLs and of
// the longest URLs allowed, beside a plain read and write of the same file in the same run.
#include "DFile.h"
#include "PathFunctions.h"
#include "UrlHighlightTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const int64 kUrlSizes[] = {0x10000, kUrlHighlightLargestUrl - 1};

// A table file of 31 entries whose URLs have urlLength characters, and removes it at the end.
class FullTableFile {
public:
    explicit FullTableFile(int64 urlLength)
    {
        GetTempFilePath(path_, "krv_benchmark_pxtbl.log");
        copy_ = path_;
        copy_ << ".copy";
        CUrlHighlightTable table;
        table.setFileName(path_.str());
        for (int i = 0; i < kUrlHighlightMaxEntries; ++i) {
            std::string url = "http://server/doc" + std::to_string(i) + ".pdf#xml=http://server/hits.xml#data=";
            url.resize(static_cast<size_t>(urlLength), 'd');
            table.addEntry(url.c_str(), 0);
        }
        table.write();
    }
    ~FullTableFile()
    {
        RemoveFile(path_.str());
        RemoveFile(copy_.str());
        DString lock(path_);
        lock << ".lock";
        RemoveFile(lock.str());
    }
    const char* path() const { return path_.str(); }
    const char* copyPath() const { return copy_.str(); }

private:
    DString path_;
    DString copy_;
};

void LoadAndWrite(benchmark::State& state)
{
    const FullTableFile file(kUrlSizes[state.range(0)]);
    for (auto _ : state) {
        CUrlHighlightTable table;
        table.setFileName(file.path());
        CUrlHighlightTableLock lock(file.path());
        if (!lock.isHeld() || !table.load() || table.lists.count() != kUrlHighlightMaxEntries || !table.write()) {
            state.SkipWithError("the table did not load 31 entries and write them");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kUrlHighlightMaxEntries * kUrlSizes[state.range(0)]);
}
BENCHMARK(LoadAndWrite)->ArgName("largest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read whole into a buffer and written whole to another. The buffer is kept from
// run to run, as a program that copies files would keep it: new memory is slow to touch under
// wine, and the table's own new blocks are part of the table's cost, not the baseline's.
void LoadAndWrite_PlainCopyBaseline(benchmark::State& state)
{
    const FullTableFile file(kUrlSizes[state.range(0)]);
    DString text;
    for (auto _ : state) {
        DFile in;
        DFile out;
        bool copied = in.open(file.path(), ModeRead | ModeShareNonConflicting) == 0;
        const int64 size = copied ? in.getLength() : 0;
        text.reserve(size);
        copied = copied && in.readBlock(text.data(), size) == size &&
                 out.open(file.copyPath(), ModeWrite | ModeCreate | ModeTruncate) == 0 &&
                 out.writeBlock(text.data(), size) == size;
        if (!copied) {
            state.SkipWithError("the table file could not be copied");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kUrlHighlightMaxEntries * kUrlSizes[state.range(0)]);
}
BENCHMARK(LoadAndWrite_PlainCopyBaseline)
    ->ArgName("largest")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
