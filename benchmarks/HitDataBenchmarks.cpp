// Reading hit data, each beside a baseline over the same bytes that does the least the format
// needs (LineScan: lines split at CR and LF, three integers read a line with a plain loop):
// - 10,000 hits over 1,000 pages, read, indexed by page and the first page's hits shown (and
//   read only);
// - 1 MiB answers of lines that are blank but not empty, or of one hit line of tabs and blanks
//   (the largest answer the plug-in takes from a server): reading stays linear in the text.
#include "BenchmarkHits.h"
#include "DocumentHighlighter.h"
#include "HitDataText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first three runs of digits of every line, as a hit, when a line has three.
size_t LineScan(const std::string& text, std::vector<HitLocation>& hits)
{
    hits.clear();
    const char* p = text.c_str();
    while (*p) {
        const char* const line = p;
        while (*p && *p != '\r' && *p != '\n')
            ++p;
        const char* const end = p;
        while (*p == '\r' || *p == '\n')
            ++p;
        int32 values[3];
        int found = 0;
        for (const char* q = line; q < end && found < 3;) {
            if (*q < '0' || *q > '9') {
                ++q;
                continue;
            }
            int32 value = 0;
            for (; q < end && *q >= '0' && *q <= '9'; ++q)
                value = value * 10 + (*q - '0');
            values[found++] = value;
        }
        if (found == 3)
            hits.push_back(HitLocation{values[0], values[1], values[2]});
    }
    return hits.size();
}

void LineScanBenchmark(benchmark::State& state, const std::string& text, size_t expectedHits)
{
    std::vector<HitLocation> hits;
    hits.reserve(expectedHits + 1);
    for (auto _ : state) {
        if (LineScan(text, hits) != expectedHits) {
            state.SkipWithError("the line scan found another number of hits");
            break;
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// A view of the benchmark's pages that keeps what it was asked to show.
class ShownHits : public IHighlightView {
public:
    int32 pageCount() override { return kBenchmarkPages; }
    int32 getPageNum() override { return 0; }
    void highlightByWord(int32 page, int32 count, const int32*, const int32*) override { show(page, count); }
    void highlightByChar(int32 page, int32 count, const int32*, const int32*) override { show(page, count); }

    int32 page = -1;
    int32 count = 0;

private:
    void show(int32 shownPage, int32 shownCount)
    {
        page = shownPage;
        count = shownCount;
    }
};

void ReadIndexAndShowHits(benchmark::State& state)
{
    const std::string text = BenchmarkHitText();
    for (auto _ : state) {
        CHighlightData data;
        if (ReadHighlightData(data, text.c_str()) != 0 || data.hits.count() != kBenchmarkHits) {
            state.SkipWithError("the hit text did not read as 10,000 hits");
            break;
        }
        auto view = std::make_unique<ShownHits>();
        const ShownHits& shown = *view;
        CPdfPluginHighlighter highlighter(std::move(view), nullptr, nullptr);
        highlighter.setHighlights(data);
        highlighter.showFirstHit();
        if (highlighter.index().hitCount() != kBenchmarkHits || shown.page != 0 ||
            shown.count != kBenchmarkHitsPerPage) {
            state.SkipWithError("the first page's hits were not shown");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * kBenchmarkHits);
}
BENCHMARK(ReadIndexAndShowHits)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The reader alone, to tell its share from the page index's.
void ReadHits(benchmark::State& state)
{
    const std::string text = BenchmarkHitText();
    for (auto _ : state) {
        CHighlightData data;
        if (ReadHighlightData(data, text.c_str()) != 0 || data.hits.count() != kBenchmarkHits) {
            state.SkipWithError("the hit text did not read as 10,000 hits");
            break;
        }
        benchmark::DoNotOptimize(data.hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchmarkHits);
}
BENCHMARK(ReadHits)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ReadIndexAndShowHits_LineScanBaseline(benchmark::State& state)
{
    LineScanBenchmark(state, BenchmarkHitText(), kBenchmarkHits);
    state.SetItemsProcessed(state.iterations() * kBenchmarkHits);
}
BENCHMARK(ReadIndexAndShowHits_LineScanBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// "<XML>\n" and then unit repeated up to 1 MiB; with a hit line around it when asHitLine.
std::string BlankMegabyte(const char* unit, bool asHitLine)
{
    std::string text = asHitLine ? "<loc" : "<XML>\n";
    while (text.size() < (1u << 20))
        text += unit;
    if (!asHitLine)
        return text;
    return "<XML>\n<Body units=words>\n<Highlight>\n<loc pg=1 pos=2 len=3>\n" + text +
           ">\n</Highlight>\n</Body>\n</XML>\n";
}

void ReadBlankMegabyte(benchmark::State& state, const char* unit, bool asHitLine)
{
    const std::string text = BlankMegabyte(unit, asHitLine);
    for (auto _ : state) {
        CHighlightData data;
        const int result = ReadHighlightData(data, text.c_str());
        if (result != (asHitLine ? 0 : -1)) {
            state.SkipWithError("the blank text read wrongly");
            break;
        }
        benchmark::DoNotOptimize(data.hits.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(ReadBlankMegabyte, BlankLines, "\t\n", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ReadBlankMegabyte, BlankHitLine, "\t ", true)->Unit(benchmark::kMillisecond)->UseRealTime();

void LineScanBlankMegabyte(benchmark::State& state, const char* unit, bool asHitLine)
{
    LineScanBenchmark(state, BlankMegabyte(unit, asHitLine), asHitLine ? 1 : 0);
}
BENCHMARK_CAPTURE(LineScanBlankMegabyte, BlankLines_Baseline, "\t\n", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LineScanBlankMegabyte, BlankHitLine_Baseline, "\t ", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
