/*
 * Turns a page's requested word or character ranges into the covered word indices, sorted and
 * unique, plus one box per range-and-word hit. SelectWords clamps each range to the page's words.
 * SelectCharacters intersects each range with every word's character span and narrows the word's
 * box in proportion. Both keep the requested ranges unchanged alongside the results.
 */
#include "PageSelection.h"

#include <algorithm>

namespace {

// lower_bound keeps words sorted and skips duplicates; e.g. adding 4 to [2,7] gives [2,4,7], and
// adding 7 again leaves it unchanged.
void AddWord(PageSelection& selection, int index)
{
    auto at = std::lower_bound(selection.words.begin(), selection.words.end(), index);
    if (at == selection.words.end() || *at != index)
        selection.words.insert(at, index);
}

}  // namespace

// The sum is taken in long long so offset + length cannot overflow int. The range is clamped to
// [0, wordCount): with 10 words, offset 8 and length 5 cover 8 and 9, and a negative offset starts
// at 0. A word hit by two ranges appears once in words but gets two boxes.
PageSelection SelectWords(const ModelPage& page, const std::vector<TextRange>& ranges)
{
    PageSelection selection;
    selection.byWord = true;
    selection.ranges = ranges;
    const long long wordCount = static_cast<long long>(page.words.size());
    for (const TextRange& range : ranges) {
        const long long end = std::min<long long>(wordCount, 0LL + range.offset + range.length);
        for (long long i = std::max(0, range.offset); i < end; ++i) {
            AddWord(selection, static_cast<int>(i));
            selection.boxes.push_back(page.words[static_cast<size_t>(i)].box);
        }
    }
    return selection;
}

// Every range is checked against every word. Example: a word with firstChar 10, charCount 4 and
// xMin 0, xMax 40 has perChar 10; range offset 11 length 2 gives from 11, to 13, so the box runs
// from x 10 to 30. A word with charCount 0 has wordEnd equal to firstChar, so from >= to and it is
// skipped before the division.
PageSelection SelectCharacters(const ModelPage& page, const std::vector<TextRange>& ranges)
{
    PageSelection selection;
    selection.byWord = false;
    selection.ranges = ranges;
    for (const TextRange& range : ranges) {
        const long long first = range.offset;
        const long long end = first + range.length;
        for (size_t i = 0; i < page.words.size(); ++i) {
            const ModelWord& word = page.words[i];
            const long long wordEnd = 0LL + word.firstChar + word.charCount;
            const long long from = std::max<long long>(first, word.firstChar);
            const long long to = std::min(end, wordEnd);
            if (from >= to)
                continue;
            AddWord(selection, static_cast<int>(i));
            WordBox box = word.box;
            const double perChar = (word.box.xMax - word.box.xMin) / word.charCount;
            box.xMin = word.box.xMin + perChar * static_cast<double>(from - word.firstChar);
            box.xMax = word.box.xMin + perChar * static_cast<double>(to - word.firstChar);
            selection.boxes.push_back(box);
        }
    }
    return selection;
}
