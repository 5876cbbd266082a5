#pragma once
// CHighlighterTable: the process-wide map from each open document to its highlighter. The table
// owns the highlighters. Free of Windows calls; the document is only a key.

#include "DocumentHighlighter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CHighlighterTable {
public:
    // Enters highlighter for document and returns it; an earlier entry of the same document is
    // replaced and its highlighter deleted. std::bad_alloc when memory is short (highlighter
    // deleted, the table unchanged).
    CPdfPluginHighlighter* add(const void* document, std::unique_ptr<CPdfPluginHighlighter> highlighter);
    // The document's highlighter; null when it has none.
    CPdfPluginHighlighter* getHighlighter(const void* document) const;
    // Deletes every entry of the document with its highlighter; the number removed.
    int remove(const void* document);
    // Deletes every entry.
    void clear();
    // Read without the lock, to skip work when the table is empty.
    int count() const { return count_.load(std::memory_order_relaxed); }

private:
    struct Entry {
        const void* document;
        std::unique_ptr<CPdfPluginHighlighter> highlighter;
    };

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    std::atomic<int> count_ {0};
};

// The plug-in's table.
CHighlighterTable& HighlighterTable();
