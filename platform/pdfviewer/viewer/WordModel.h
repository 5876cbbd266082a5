#pragma once
// Word models: the words of each page of a PDF document with their character offsets and boxes,
// read from the text form that tools/make_word_model.py writes:
//
//   krv-word-model 1
//   source /path/of/the/document.pdf
//   page WIDTH HEIGHT
//   word FIRST COUNT XMIN YMIN XMAX YMAX TEXT
//
// Pages count from 0 in file order. Boxes are in points with the origin at the top left of the
// page. A word's FIRST is the offset of its first character in the page's text. No Windows calls.

#include <string>
#include <vector>

struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct ModelWord {
    std::string text;
    int firstChar = 0;
    int charCount = 0;
    WordBox box;
};

struct ModelPage {
    double width = 612, height = 792;
    std::vector<ModelWord> words;
};

struct WordModel {
    std::string source;
    std::vector<ModelPage> pages;
};

// Reads the text form into out. On failure returns false with error naming the line, out
// unchanged.
bool ParseWordModel(const std::string& text, WordModel& out, std::string& error);

// A model of pageCount pages without words (for documents that need no text).
WordModel EmptyWordModel(int pageCount);
