#pragma once
// The allocator interface behind every growable buffer, container and arena of the library.
// A null IAllocator* means the process heap.

#include "Types.h"

class IAllocator {
public:
    IAllocator() = default;
    virtual ~IAllocator();
    // A block of at least size bytes, or null when no memory is available.
    virtual void* allocate(int64 size) = 0;
    virtual void deallocate(void* block) = 0;
    // Reserved slots; no-ops in every allocator.
    virtual void reserved3();
    virtual void reserved4();
};

// Heap blocks from the C run-time heap (malloc, realloc, free); null on failure.
void* AllocateHeapBlock(int64 bytes);
// Grows or shrinks a heap block, in place where the heap can; null on failure, block unchanged.
void* ReallocateHeapBlock(void* block, int64 bytes);
void FreeHeapBlock(void* block);
// As AllocateHeapBlock; std::bad_alloc on failure.
void* NewHeapBlock(int64 bytes);

// Allocates from allocator, or from the heap when it is null; null on failure or a negative size.
void* AllocateFrom(IAllocator* allocator, int64 bytes);
void FreeTo(IAllocator* allocator, void* block);

namespace MemoryStreamSuballocator {

// Chunked bump allocator: blocks are never freed one by one; every chunk goes back when the
// allocator is destroyed. Requests are not aligned.
class LightSubAllocator : public IAllocator {
public:
    struct Chunk {
        Chunk* next;
        int64 capacity;
        int64 used;
        char* dataStart() { return reinterpret_cast<char*>(this + 1); }
        int64 available() const { return capacity - used; }
        // The data address at used, advancing used by n; null when n is more than available.
        void* take(int64 n);
    };

    static const int64 kDefaultChunkSize = 8032;

    explicit LightSubAllocator(IAllocator* parent = nullptr);
    ~LightSubAllocator() override;
    LightSubAllocator(const LightSubAllocator&) = delete;
    LightSubAllocator& operator=(const LightSubAllocator&) = delete;

    // Null when a chunk cannot be obtained or size is negative or too large to represent.
    void* allocate(int64 size) override;
    void deallocate(void* block) override;
    void freeChunks();

    IAllocator* parent() const { return parent_; }
    int64 chunkSize() const { return chunkSize_; }
    const Chunk* head() const { return head_; }

private:
    Chunk* newChunk(int64 dataBytes);

    IAllocator* parent_;
    Chunk* head_ = nullptr;
    int64 chunkSize_ = kDefaultChunkSize;
};

} // namespace MemoryStreamSuballocator
