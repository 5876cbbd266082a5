#pragma once
// What a text selection on one page covers: the words hit by ranges of words or of characters,
// and the boxes to draw. No Windows calls.

#include "WordModel.h"

#include <vector>

struct TextRange {
    int offset = 0;
    int length = 0;
};

struct PageSelection {
    bool byWord = true;
    std::vector<TextRange> ranges;   // as requested
    std::vector<int> words;          // indices of the words covered, ascending, each once
    std::vector<WordBox> boxes;      // one per range and word covered, in range order
};

// Words [offset, offset + length) of each range; ranges beyond the page's words cover nothing.
PageSelection SelectWords(const ModelPage& page, const std::vector<TextRange>& ranges);
// Characters [offset, offset + length) of each range; a word is covered when one of its
// characters is, and its box is cut in proportion to the characters covered.
PageSelection SelectCharacters(const ModelPage& page, const std::vector<TextRange>& ranges);
