// The XML reader on a 20 MB table document, against expat reading the same bytes into the same
// kind of table (names and values of every element) when the build has expat.
#include "XmlReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#ifdef KRV_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

// Built once, on first call, and shared by all three benchmarks, so building 20 MB of text stays
// out of every timed loop. The loop stops after the first item that takes the text to 20 MB or
// beyond, so the document ends a little past that size, followed by the closing tag.
const std::string& TableDocument()
{
    static const std::string document = [] {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Table>\r\n";
        for (int n = 0; s.size() < 20u * 1024 * 1024; ++n) {
            const std::string i = std::to_string(n);
            // Each item holds an entity and a character reference, so both readers must decode
            // escapes. The CRLF line ends and tab indents add whitespace text between elements.
            s += "\t<Item>\r\n\t\t<Name>Item " + i + " &amp; caf&#233;</Name>\r\n\t\t<Version>1.2." +
                 i + "</Version>\r\n\t\t<Notes>Release notes of item " + i +
                 ", a sentence or two of plain text.</Notes>\r\n\t</Item>\r\n";
        }
        return s + "</Table>\r\n";
    }();
    return document;
}

// Returns -1 when parse fails, otherwise the reader's count, which XmlReaderVersusExpat compares
// with expat's count of element names.
int ReadWithReader(const std::string& document)
{
    CXmlReader reader;
    if (!reader.parse(document.data(), static_cast<int64>(document.size()), "Table"))
        return -1;
    return reader.count();
}

void XmlReaderTable20MB(benchmark::State& state)
{
    const std::string& document = TableDocument();
    // DoNotOptimize on the result keeps the parse from being dropped as unused work.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithReader(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(document.size()));
}
// Iterations(5) fixes the number of runs instead of letting the library choose it.
BENCHMARK(XmlReaderTable20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

#ifdef KRV_HAVE_EXPAT
// Collects what expat reports into a table, so that expat does work comparable to the reader's. It
// keeps every element name and, for each end tag, the text gathered since the previous start or
// end tag.
struct ExpatTable {
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string text;
};

void XMLCALL ExpatStart(void* user, const char* name, const char**)
{
    auto* table = static_cast<ExpatTable*>(user);
    table->names.emplace_back(name);
    // Clearing here drops the whitespace between the parent's start tag and this child, so a leaf
    // element's value is only its own text.
    table->text.clear();
}

void XMLCALL ExpatEnd(void* user, const char*)
{
    auto* table = static_cast<ExpatTable*>(user);
    // For an element with children, such as Item, the value is the whitespace after its last
    // child's end tag.
    table->values.push_back(table->text);
    table->text.clear();
}

void XMLCALL ExpatText(void* user, const char* text, int length)
{
    // Expat may deliver one run of text in several pieces, for example around a decoded reference,
    // so pieces are appended rather than assigned.
    static_cast<ExpatTable*>(user)->text.append(text, static_cast<size_t>(length));
}

int ReadWithExpat(const std::string& document)
{
    ExpatTable table;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &table);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(parser, ExpatText);
    // The final flag 1 hands over the whole document in one call. The int cast holds because the
    // document is only a little over 20 MB.
    const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) ==
                    XML_STATUS_OK;
    XML_ParserFree(parser);
    // The parser is freed on both outcomes; -1 on a parse error matches ReadWithReader's failure
    // value.
    return ok ? static_cast<int>(table.names.size()) : -1;
}

void ExpatTable20MB(benchmark::State& state)
{
    const std::string& document = TableDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithExpat(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(document.size()));
}
BENCHMARK(ExpatTable20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Both readers in turn in every iteration; "ratio" is the reader's time over expat's (goal:
// at most 1).
void XmlReaderVersusExpat(benchmark::State& state)
{
    const std::string& document = TableDocument();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int a = ReadWithReader(document);
        const auto t1 = Clock::now();
        const int b = ReadWithExpat(document);
        const auto t2 = Clock::now();
        // Both readers count the same document, so equal counts show that they did comparable
        // work.
        if (a != b)
            state.SkipWithError("the readers found different numbers of elements");
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count();
    const double theirsMs = std::chrono::duration<double, std::milli>(theirs).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["reader_ms"] = oursMs / n;
    state.counters["expat_ms"] = theirsMs / n;
    // Example: 600 ms in total for the reader and 400 ms for expat over five iterations give
    // reader_ms 120, expat_ms 80 and ratio 1.5. A zero expat time gives ratio 0 instead of a
    // division by zero.
    state.counters["ratio"] = theirsMs > 0 ? oursMs / theirsMs : 0;
}
BENCHMARK(XmlReaderVersusExpat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif

} // namespace
