/*
 * Reads the line-based word-model text: a "krv-word-model 1" header, then source, page and word
 * lines, each word going to the last page read. The model is built locally and moved to out only
 * on success, and every failure names its line. EmptyWordModel gives pages without words.
 */
#include "WordModel.h"

#include <sstream>

namespace {

bool Fail(std::string& error, int lineNumber, const char* what)
{
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

}  // namespace

bool ParseWordModel(const std::string& text, WordModel& out, std::string& error)
{
    WordModel model;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    bool headerSeen = false;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Strips the CR of CRLF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and # lines are skipped even before the header but still counted in line numbers.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string keyword;
        fields >> keyword;
        if (!headerSeen) {
            int version = 0;
            if (keyword != "krv-word-model" || !(fields >> version) || version != 1)
                return Fail(error, lineNumber, "expected \"krv-word-model 1\"");
            headerSeen = true;
        } else if (keyword == "source") {
            std::getline(fields >> std::ws, model.source);
        } else if (keyword == "page") {
            ModelPage page;
            if (!(fields >> page.width >> page.height) || page.width <= 0 || page.height <= 0)
                return Fail(error, lineNumber, "expected \"page WIDTH HEIGHT\"");
            model.pages.push_back(page);
        } else if (keyword == "word") {
            if (model.pages.empty())
                return Fail(error, lineNumber, "word before the first page");
            ModelWord word;
            WordBox& b = word.box;
            if (!(fields >> word.firstChar >> word.charCount >> b.xMin >> b.yMin >> b.xMax >> b.yMax)
                || word.firstChar < 0 || word.charCount <= 0)
                return Fail(error, lineNumber,
                            "expected \"word FIRST COUNT XMIN YMIN XMAX YMAX TEXT\"");
            std::getline(fields >> std::ws, word.text);
            std::vector<ModelWord>& words = model.pages.back().words;
            // The sum is widened to long long so it cannot overflow; after a word at 10 with count
            // 5 the next must start at 15 or later, and gaps are allowed.
            if (!words.empty() && word.firstChar < 0LL + words.back().firstChar + words.back().charCount)
                return Fail(error, lineNumber, "word overlaps the word before it");
            words.push_back(word);
        } else {
            return Fail(error, lineNumber, "unknown line");
        }
    }
    // A text of only blank or comment lines has no header.
    if (!headerSeen)
        return Fail(error, lineNumber, "empty model");
    out = std::move(model);
    return true;
}

WordModel EmptyWordModel(int pageCount)
{
    WordModel model;
    // A negative count gives no pages.
    model.pages.resize(pageCount > 0 ? pageCount : 0);
    return model;
}
