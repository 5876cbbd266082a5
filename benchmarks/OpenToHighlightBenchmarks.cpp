// Open-to-highlight in the stand-in viewer, in this process, with the plug-in loaded once: the
// document-opened notification of a document whose URL carries its hit data ("#data=", as the
// hand-off table gives it) until the page of the first hit is highlighted. 10,000 hits over 1,000
// pages, none merging with the one before. The baseline opens the same document with a URL of the
// same length and the same characters that carries no hits: the 10,000 hit lines stand before
// "<XML>", where reading does not look, so the difference is the hits' cost, not the URL's. The
// word model's copy and the close are outside the timing.

#include "BenchmarkHits.h"
#include "DString.h"
#include "DWString.h"
#include "Viewer.h"
#include "WordModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include <windows.h>

namespace {

// kBenchmarkPages pages of kBenchmarkWordsPerPage one-letter words each.
WordModel BenchmarkModel()
{
    std::string text = "krv-word-model 1\nsource bench.pdf\n";
    char line[128];
    for (int page = 0; page < kBenchmarkPages; ++page) {
        text += "page 612 792\n";
        for (int word = 0; word < kBenchmarkWordsPerPage; ++word) {
            const double x = 20 + word * 11;
            std::snprintf(line, sizeof line, "word %d 1 %.1f 20.0 %.1f 30.0 w\n", word * 2, x, x + 6);
            text += line;
        }
    }
    WordModel model;
    std::string error;
    ParseWordModel(text, model, error);
    return model;
}

// A document URL that carries the hit data of kBenchmarkHits hits, or with withHits false the
// same lines before "<XML>" and a document of no hits after them.
std::string HitDataUrl(bool withHits)
{
    const std::string hits = BenchmarkHitText();
    const std::string none = BenchmarkHitText(0);
    std::string text = hits;
    if (!withHits) {
        const size_t headerEnd = none.find("<Highlight>\r\n") + std::strlen("<Highlight>\r\n");
        const std::string lines = hits.substr(headerEnd, hits.size() - none.size());
        text = lines + none;
    }
    DString encoded(text.c_str());
    encoded.percentEncode();
    return std::string("file:///bench.pdf#data=") + encoded.str();
}

// The plug-in built beside us, as wine names the build's Unix path.
std::string PluginPath()
{
    std::string path = std::string("Z:") + KRV_PLUGIN_API;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// With hits, the first page's kBenchmarkHitsPerPage hits are selected; without, none.
void OpenToHighlight(benchmark::State& state, bool withHits)
{
    const int hitCount = withHits ? kBenchmarkHits : 0;
    const std::string url = HitDataUrl(withHits);
    if (url.size() != HitDataUrl(!withHits).size()) {
        state.SkipWithError("the two URLs differ in length");
        return;
    }
    const std::string keyPath = "Software\\KrvBench\\" + std::to_string(GetCurrentProcessId());
    {
        std::ostream quiet(nullptr);
        ViewerSettings settings;
        settings.pluginPaths.push_back(PluginPath());
        settings.currentUserKey = keyPath; // default options, none of the user's
        Viewer viewer(settings, quiet);
        viewer.loadPlugins();
        const WordModel model = BenchmarkModel();
        for (auto _ : state) {
            state.PauseTiming();
            WordModel copy = model;
            state.ResumeTiming();
            AVDoc doc = viewer.openDocument(url, std::move(copy));
            state.PauseTiming();
            const size_t shown = doc->selection ? doc->selection->selection.ranges.size() : 0;
            const bool right = hitCount == 0 ? !doc->selection
                                             : doc->selection && doc->selection->page == 0 &&
                                                   shown == static_cast<size_t>(kBenchmarkHitsPerPage);
            viewer.closeDocument(doc);
            viewer.graveyard.clear();
            state.ResumeTiming();
            if (!right) {
                state.SkipWithError("the first page's hits were not highlighted");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * hitCount);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, DWString(keyPath.c_str()).str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KrvBench");
}
BENCHMARK_CAPTURE(OpenToHighlight, Hits10000, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenToHighlight, NoHits_Baseline, false)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
