#pragma once
// Wrappers of the viewer's document view (AVDoc), PDF document (PDDoc) and page (PDPage). An
// owned handle goes back to the viewer when its wrapper is released or destroyed. Every viewer
// call runs in a frame shim (HostFrame.h); a viewer error is logged and the call ends with its
// neutral result.

#include "HighlightView.h"
#include "ViewerPluginInterface.h"

// A viewer handle, owned or merely referred to.
template <typename T>
class CAcroObject {
public:
    CAcroObject() = default;
    virtual ~CAcroObject() = default; // derived classes release in their own destructors
    CAcroObject(const CAcroObject&) = delete;
    CAcroObject& operator=(const CAcroObject&) = delete;

    // Gives an owned handle back to the viewer; in every case forgets the handle. Any number of
    // calls.
    void release()
    {
        if (owned && handle != nullptr)
            releaseHandle();
        handle = nullptr;
        owned = false;
    }

    T handle = nullptr;
    bool owned = false;

protected:
    virtual void releaseHandle() = 0;
};

class CPage : public CAcroObject<PDPage> {
public:
    ~CPage() override { release(); }
    // The text selection of the word (character) ranges given as count (offset, length) pairs;
    // pairs that do not fit the viewer's 16-bit fields are skipped with a log line. Null when the
    // viewer gives none or raises.
    PDTextSelect highlightByWord(int count, const int* offsets, const int* lengths);
    PDTextSelect highlightByChar(int count, const int* offsets, const int* lengths);
    // One character range.
    PDTextSelect highlight(int offset, int length);

protected:
    void releaseHandle() override;
};

class CDoc : public CAcroObject<PDDoc> {
public:
    ~CDoc() override { release(); }
    // Refers to the view's PDF document (not owned) and reads its page count: 0, or -1 without
    // a view or document (pageCount then 0).
    int initFromView(AVDoc view);
    // pageCount = the document's page count; unchanged when the viewer raises.
    void init();
    // page releases what it holds and owns the document's page pageNumber; unchanged when the
    // viewer raises.
    void acquirePage(CPage& page, int pageNumber);

    int pageCount = 0;

protected:
    void releaseHandle() override;
};

class CVDoc : public CAcroObject<AVDoc>, public IHighlightView {
public:
    // Refers to view (never owned) and its PDF document.
    explicit CVDoc(AVDoc view);
    ~CVDoc() override { release(); }

    int32 pageCount() override { return document.pageCount; }
    // The page the view shows; -1 without page view or when the viewer raises.
    int32 getPageNum() override;
    // Goes to page and makes the hits given as word (character) ranges the view's selection;
    // a viewer error shows the alert "FindWordByOffset() failed.".
    void highlightByWord(int32 page, int32 count, const int32* offsets, const int32* lengths) override;
    void highlightByChar(int32 page, int32 count, const int32* offsets, const int32* lengths) override;
    // Asks the viewer to close the view's document.
    void close();

    CDoc document;

protected:
    void releaseHandle() override {}

private:
    void showHits(bool byWord, int32 page, int32 count, const int32* offsets, const int32* lengths);
};
