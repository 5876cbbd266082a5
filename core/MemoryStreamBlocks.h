#pragma once
// The block source of a memory stream and the allocator client through which the stream holds
// it. The stream keeps its first block inline; every further block of BlockSize bytes is cut out
// of the chunks of the source's LightSubAllocator part and recorded, in order, in a paged list.
// Nothing is freed block by block: the source and all its chunks and pages go back together.

#include "Allocator.h"
#include "CFastArray8.h"
#include "MemoryExceptions.h"

#include <new>

namespace MemoryStreamSuballocator {

template <int BlockSize>
class BlocksForMemoryStream : public LightSubAllocator {
public:
    // Chunks and list pages from parent, or from the heap when it is null. std::bad_alloc when
    // the list's first page cannot be had.
    explicit BlocksForMemoryStream(IAllocator* parent) : LightSubAllocator(parent), blockList_(parent) {}
    ~BlocksForMemoryStream() override = default;

    // Obtains one block and records it; false when no block can be had (the blocks added before
    // stay valid); std::bad_alloc when the list cannot grow.
    bool addBlock()
    {
        char* block = static_cast<char*>(allocate(BlockSize));
        if (!block)
            return false;
        appendBlock(block);
        return true;
    }

    // Records block as the next one without allocating; std::bad_alloc when the list cannot
    // grow.
    void appendBlock(char* block)
    {
        blockList_.set(block, blockCount_);
        ++blockCount_;
        totalBytes_ += BlockSize;
    }

    // Recorded block index (the stream's block index + 1); null past the recorded blocks.
    char* blockAt(int64 index) const { return index < blockCount_ ? blockList_.get(index) : nullptr; }

    int blockCount() const { return blockCount_; }
    int64 totalBytes() const { return totalBytes_; }
    const CFastArray8<char*, 256>& blockList() const { return blockList_; }

private:
    CFastArray8<char*, 256> blockList_;
    int blockCount_ = 0;
    int64 totalBytes_ = 0;
};

} // namespace MemoryStreamSuballocator

// Holds a block source for its owner: created on first need, owned, and destroyed (through its
// own virtual destructor, its storage back where it came from) on reset or destruction. This
// base form cannot create a source from a parent allocator: a client with a parent must be an
// AllocatorClientRecursive.
template <typename Source>
class AllocatorClientBase {
public:
    explicit AllocatorClientBase(IAllocator* parent = nullptr) : parent_(parent) {}
    virtual ~AllocatorClientBase() { resetAllocator(); }
    AllocatorClientBase(const AllocatorClientBase&) = delete;
    AllocatorClientBase& operator=(const AllocatorClientBase&) = delete;

    // A new source, or null when it cannot be had; this form throws allocator_bad_alloc(0).
    virtual Source* createAllocator() { throw allocator_bad_alloc(0); }

    // Destroys a source made by this client's createAllocator (or one with the same parent);
    // null is ignored.
    virtual void destroyAllocator(Source* source)
    {
        if (!source)
            return;
        source->~Source();
        FreeTo(parent_, source);
    }

    // The current source, else a new one, now owned; allocator_bad_alloc(the source's size)
    // when none can be created.
    Source* getAllocator()
    {
        if (!suballocator_) {
            Source* source = createAllocator();
            if (!source)
                throw allocator_bad_alloc(sizeof(Source));
            setAllocator(source);
        }
        return suballocator_;
    }

    // Destroys the owned source and takes p, which must come from createAllocator, as its own.
    void setAllocator(Source* p)
    {
        if (p == suballocator_)
            return;
        resetAllocator();
        suballocator_ = p;
        ownsSuballocator_ = p != nullptr;
    }

    // Destroys the owned source; the next block creates a new one.
    void resetAllocator()
    {
        Source* source = suballocator_;
        const bool owned = ownsSuballocator_;
        suballocator_ = nullptr;
        ownsSuballocator_ = false;
        if (owned)
            destroyAllocator(source);
    }

    // One more block from the source, created first when there is none: from the heap without a
    // parent (the heap's own failure propagates), else through createAllocator
    // (allocator_bad_alloc when it gives none). False when no block can be had.
    bool addBlock()
    {
        if (!suballocator_) {
            if (parent_)
                getAllocator();
            else
                setAllocator(buildSource(NewHeapBlock(sizeof(Source)), nullptr));
        }
        return suballocator_->addBlock();
    }

    IAllocator* parent() const { return parent_; }
    Source* suballocator() const { return suballocator_; }
    bool ownsSuballocator() const { return ownsSuballocator_; }

protected:
    // Builds a source in storage, which goes back to the client's parent (or the heap) when
    // construction fails.
    Source* buildSource(void* storage, IAllocator* sourceParent)
    {
        try {
            return new (storage) Source(sourceParent);
        } catch (...) {
            FreeTo(parent_, storage);
            throw;
        }
    }

    IAllocator* parent_;
    Source* suballocator_ = nullptr;
    bool ownsSuballocator_ = false;
};

// The client that creates its source from its parent allocator (or the heap).
template <typename Source>
class AllocatorClientRecursive : public AllocatorClientBase<Source> {
public:
    using AllocatorClientBase<Source>::AllocatorClientBase;

    // Storage from the parent, else the heap; null when either gives none or the source's
    // first list page cannot be had. The parent must return memory aligned for any object, as
    // the heap does.
    Source* createAllocator() override
    {
        void* storage = AllocateFrom(this->parent_, sizeof(Source));
        if (!storage)
            return nullptr;
        try {
            return this->buildSource(storage, this->parent_);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};
