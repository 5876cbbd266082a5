#pragma once
// The hit data the hit-data and open-to-highlight benchmarks share: 10,000 hits over 1,000 pages,
// ten a page at every other word, so that no hit merges with the one before it.

#include <string>

const int kBenchmarkHits = 10000;
const int kBenchmarkPages = 1000;
const int kBenchmarkHitsPerPage = kBenchmarkHits / kBenchmarkPages;
// Words a page needs for its hits.
const int kBenchmarkWordsPerPage = 2 * kBenchmarkHitsPerPage;

// The hit-data text of hitCount such hits (0 gives the text of no hits), CRLF line ends.
inline std::string BenchmarkHitText(int hitCount = kBenchmarkHits)
{
    std::string text = "<XML>\r\n<Body units=words color=#ff00ff mode=active version=2>\r\n<Highlight>\r\n";
    for (int i = 0; i < hitCount; ++i) {
        text += "<loc pg=" + std::to_string(i / kBenchmarkHitsPerPage) + " pos=" +
                std::to_string(2 * (i % kBenchmarkHitsPerPage)) + " len=1>\r\n";
    }
    return text + "</Highlight>\r\n</Body>\r\n</XML>\r\n";
}
