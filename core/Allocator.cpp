#include "Allocator.h"

#include <cstdlib>
#include <limits>
#include <new>

IAllocator::~IAllocator() = default;
void IAllocator::reserved3() {}
void IAllocator::reserved4() {}

void* AllocateHeapBlock(int64 bytes)
{
    if (bytes < 0 || static_cast<uint64>(bytes) > std::numeric_limits<size_t>::max())
        return nullptr;
    // A zero-byte request still gets a 1-byte block, so a successful call never returns null.
    return std::malloc(bytes > 0 ? static_cast<size_t>(bytes) : 1);
}

void* ReallocateHeapBlock(void* block, int64 bytes)
{
    if (bytes <= 0 || static_cast<uint64>(bytes) > std::numeric_limits<size_t>::max())
        return nullptr;
    return std::realloc(block, static_cast<size_t>(bytes));
}

void* NewHeapBlock(int64 bytes)
{
    void* block = AllocateHeapBlock(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void FreeHeapBlock(void* block)
{
    std::free(block);
}

void* AllocateFrom(IAllocator* allocator, int64 bytes)
{
    if (bytes < 0)
        return nullptr;
    return allocator ? allocator->allocate(bytes) : AllocateHeapBlock(bytes);
}

void FreeTo(IAllocator* allocator, void* block)
{
    if (!block)
        return;
    if (allocator)
        allocator->deallocate(block);
    else
        FreeHeapBlock(block);
}

namespace MemoryStreamSuballocator {

void* LightSubAllocator::Chunk::take(int64 n)
{
    // Example: with capacity 8032 and used 8000, a request of 40 is refused, while a request of 32
    // returns dataStart + 8000 and leaves used at 8032.
    if (n < 0 || n > available())
        return nullptr;
    void* at = dataStart() + used;
    used += n;
    return at;
}

LightSubAllocator::LightSubAllocator(IAllocator* parent) : parent_(parent) {}

LightSubAllocator::~LightSubAllocator()
{
    freeChunks();
    parent_ = nullptr;
}

LightSubAllocator::Chunk* LightSubAllocator::newChunk(int64 dataBytes)
{
    const int64 header = static_cast<int64>(sizeof(Chunk));
    if (dataBytes > std::numeric_limits<int64>::max() - header)
        return nullptr;
    void* memory = AllocateFrom(parent_, header + dataBytes);
    if (!memory)
        return nullptr;
    Chunk* chunk = static_cast<Chunk*>(memory);
    chunk->next = head_;
    chunk->capacity = dataBytes;
    chunk->used = 0;
    head_ = chunk;
    return chunk;
}

void* LightSubAllocator::allocate(int64 size)
{
    if (size < 0)
        return nullptr;
    if (!head_ && !newChunk(chunkSize_))
        return nullptr;
    if (void* block = head_->take(size))
        return block;
    // The old head's remaining space is abandoned.
    Chunk* chunk = newChunk(size > chunkSize_ ? size : chunkSize_);
    return chunk ? chunk->take(size) : nullptr;
}

void LightSubAllocator::deallocate(void*) {}

void LightSubAllocator::freeChunks()
{
    // next is read before the chunk's memory goes back, because the header lives in that memory.
    while (head_) {
        Chunk* next = head_->next;
        FreeTo(parent_, head_);
        head_ = next;
    }
}

} // namespace MemoryStreamSuballocator
