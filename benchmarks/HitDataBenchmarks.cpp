// Reading hit-data text: a 1 MB text of 40,000 hits, and 1 MiB answers of lines that are blank
// but not empty or of one hit line of tabs and blanks (the largest answer the plug-in takes from a
// server); reading stays linear in the size of the text.
#include "HitDataText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 40,000 hit lines of about 26 bytes each, none of which merges with the one before it.
std::string LargeHitText()
{
    std::string text = "<XML>\r\n<Body units=words color=#ff00ff mode=active version=2>\r\n<Highlight>\r\n";
    for (int i = 0; i < 40000; ++i) {
        text += "<loc pg=" + std::to_string(i / 100) + " pos=" + std::to_string((i % 100) * 40) + " len=" +
                std::to_string(1 + i % 3) + ">\r\n";
    }
    return text + "</Highlight>\r\n</Body>\r\n</XML>\r\n";
}

void ReadHitData40000(benchmark::State& state)
{
    const std::string text = LargeHitText();
    for (auto _ : state) {
        CHighlightData data;
        if (ReadHighlightData(data, text.c_str()) != 0 || data.hits.count() != 40000) {
            state.SkipWithError("the hit text did not read as 40,000 hits");
            break;
        }
        benchmark::DoNotOptimize(data.hits.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * 40000);
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ReadHitData40000)->Unit(benchmark::kMillisecond);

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
BENCHMARK_CAPTURE(ReadBlankMegabyte, BlankLines, "\t\n", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadBlankMegabyte, BlankHitLine, "\t ", true)->Unit(benchmark::kMillisecond);

} // namespace
