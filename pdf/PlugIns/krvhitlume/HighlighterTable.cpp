/*
 * Keeps document and highlighter pairs in an unordered vector behind a mutex, with an atomic copy
 * of the size for lock-free emptiness checks. Highlighters that are removed or replaced are moved
 * into locals declared before the lock guard, so they are destroyed only after the mutex is
 * released.
 */
#include "HighlighterTable.h"

CPdfPluginHighlighter* CHighlighterTable::add(const void* document, std::unique_ptr<CPdfPluginHighlighter> highlighter)
{
    // Declared before hold, so it is destroyed after the lock is released; a highlighter's
    // destructor that reached the table would otherwise block on the mutex, which is not
    // recursive.
    std::unique_ptr<CPdfPluginHighlighter> replaced;
    std::lock_guard<std::mutex> hold(lock_);
    CPdfPluginHighlighter* const added = highlighter.get();
    for (Entry& entry : entries_) {
        if (entry.document == document) {
            replaced = std::move(entry.highlighter); // deleted once the lock is released
            entry.highlighter = std::move(highlighter);
            // A replacement leaves the size unchanged, so count_ is not stored.
            return added;
        }
    }
    entries_.push_back(Entry {document, std::move(highlighter)});
    // A relaxed store is enough because count() is only a hint; entries are read under the lock.
    count_.store(static_cast<int>(entries_.size()), std::memory_order_relaxed);
    return added;
}

CPdfPluginHighlighter* CHighlighterTable::getHighlighter(const void* document) const
{
    std::lock_guard<std::mutex> hold(lock_);
    for (const Entry& entry : entries_) {
        if (entry.document == document)
            return entry.highlighter.get();
    }
    return nullptr;
}

int CHighlighterTable::remove(const void* document)
{
    std::vector<Entry> removed;
    std::lock_guard<std::mutex> hold(lock_);
    // Removes by moving the last entry into the gap without advancing i, so the moved entry is
    // checked too. For A, B, A, removing A leaves B and returns 2.
    for (size_t i = 0; i < entries_.size();) {
        if (entries_[i].document == document) {
            removed.push_back(std::move(entries_[i]));
            if (i + 1 != entries_.size())
                entries_[i] = std::move(entries_.back());
            entries_.pop_back();
        } else {
            ++i;
        }
    }
    count_.store(static_cast<int>(entries_.size()), std::memory_order_relaxed);
    return static_cast<int>(removed.size());
}

void CHighlighterTable::clear()
{
    std::vector<Entry> removed;
    std::lock_guard<std::mutex> hold(lock_);
    // The swap empties the table while the old entries are destroyed after the unlock.
    removed.swap(entries_);
    count_.store(0, std::memory_order_relaxed);
}

CHighlighterTable& HighlighterTable()
{
    // Lives until the process ends: the viewer may notify while it unloads.
    static CHighlighterTable* const table = new CHighlighterTable();
    return *table;
}
