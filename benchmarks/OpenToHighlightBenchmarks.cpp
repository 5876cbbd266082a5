// Open-to-highlight in the stand-in viewer, in this process, with the plug-in loaded once: the
// document-opened notification of a document with 10,000 hits in its URL ("#data=", as the
// hand-off table gives it) until the first page with hits is highlighted, then its close. Every
// word is one hit: one page of 10,000 words, or ten pages of 1,000.

#include "DString.h"
#include "DWString.h"
#include "Viewer.h"
#include "WordModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <string>

#include <windows.h>

namespace {

const int kHits = 10000;

// pageCount pages of kHits / pageCount one-letter words each, in rows of 50.
WordModel BenchmarkModel(int pageCount)
{
    const int wordsPerPage = kHits / pageCount;
    std::string text = "krv-word-model 1\nsource bench.pdf\n";
    char line[128];
    for (int page = 0; page < pageCount; ++page) {
        text += "page 612 792\n";
        for (int word = 0; word < wordsPerPage; ++word) {
            const double x = 20 + (word % 50) * 11;
            const double y = 20 + (word / 50) * 3.5;
            std::snprintf(line, sizeof line, "word %d 1 %.1f %.1f %.1f %.1f w\n", word * 2, x, y, x + 6, y + 10);
            text += line;
        }
    }
    WordModel model;
    std::string error;
    ParseWordModel(text, model, error);
    return model;
}

// A document URL whose hits are every word of the model.
std::string HitDataUrl(int pageCount)
{
    const int wordsPerPage = kHits / pageCount;
    DString text("<XML>\n<Body units=words color=#ff00ff>\n<Highlight>\n");
    char line[64];
    for (int hit = 0; hit < kHits; ++hit) {
        std::snprintf(line, sizeof line, "<loc pg=%d pos=%d len=1>\n", hit / wordsPerPage, hit % wordsPerPage);
        text << line;
    }
    text << "</Highlight>\n</Body>\n</XML>\n";
    text.percentEncode();
    return std::string("file:///bench.pdf#data=") + text.str();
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

void BM_OpenToHighlight(benchmark::State& state)
{
    const int pageCount = static_cast<int>(state.range(0));
    const std::string keyPath = "Software\\KrvBench\\" + std::to_string(GetCurrentProcessId());
    {
        std::ostream quiet(nullptr);
        ViewerSettings settings;
        settings.pluginPaths.push_back(PluginPath());
        settings.currentUserKey = keyPath; // default options, none of the user's
        Viewer viewer(settings, quiet);
        viewer.loadPlugins();
        const WordModel model = BenchmarkModel(pageCount);
        const std::string url = HitDataUrl(pageCount);
        for (auto _ : state) {
            AVDoc doc = viewer.openDocument(url, model);
            if (!doc->selection || doc->selection->page != 0) {
                state.SkipWithError("the first page was not highlighted");
                break;
            }
            viewer.closeDocument(doc);
        }
        state.SetItemsProcessed(state.iterations() * kHits);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, DWString(keyPath.c_str()).str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KrvBench");
}
BENCHMARK(BM_OpenToHighlight)->ArgName("pages")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
