#pragma once
// IHighlightView: what the document highlighter needs of a document's view: its page count, the
// page it shows, and showing one page's hits as the view's selection. The viewer's document view
// implements it; tests use their own.

#include "Types.h"

class IHighlightView {
public:
    virtual ~IHighlightView();
    virtual int32 pageCount() = 0;
    // The page shown; -1 when the view cannot tell.
    virtual int32 getPageNum() = 0;
    // Goes to page and selects the hits given as count (offset, length) pairs, counted in words
    // or in characters of the page.
    virtual void highlightByWord(int32 page, int32 count, const int32* offsets, const int32* lengths) = 0;
    virtual void highlightByChar(int32 page, int32 count, const int32* offsets, const int32* lengths) = 0;
};
