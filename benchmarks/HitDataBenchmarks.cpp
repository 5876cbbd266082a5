// Reading hit data, each beside a baseline over the same bytes that does the least the format
// needs (LineScan: lines split with memchr at LF, then in each line three integers, each the
// digits after the next '='):
// - 10,000 hits over 1,000 pages, read, indexed by page and the first page's hits shown (and
//   read only);
// - 1 MiB answers of lines that are blank but not empty, or of one hit line of tabs and blanks
//   (the largest answer the plug-in takes from a server): reading stays linear in the text.
#include "BenchmarkHits.h"
#include "DocumentHighlighter.h"
#include "HitDataText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The digits after the next '=' before end, as value; false when there is no '=' or no digit.
bool ReadValueAfterEquals(const char*& p, const char* end, int32& value)
{
    const char* equals = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
    if (!equals)
        return false;
    p = equals + 1;
    if (p == end || static_cast<unsigned>(*p - '0') > 9)
        return false;
    value = 0;
    for (; p < end && static_cast<unsigned>(*p - '0') <= 9; ++p)
        value = value * 10 + (*p - '0');
    return true;
}

// A hit for every line with three values.
size_t LineScan(const std::string& text, std::vector<HitLocation>& hits)
{
    hits.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lineEnd)
            lineEnd = end;
        int32 values[3];
        if (ReadValueAfterEquals(p, lineEnd, values[0]) && ReadValueAfterEquals(p, lineEnd, values[1]) &&
            ReadValueAfterEquals(p, lineEnd, values[2]))
            hits.push_back(HitLocation{values[0], values[1], values[2]});
        p = lineEnd + 1;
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
