#pragma once
// The search engine's input-stream record: a plain, size-prefixed record of callbacks by which
// the engine (and the library's buffered readers) read a document from its owner. Its layout is
// the engine's: do not reorder. A record built by an older caller may be shorter; its structSize
// says how many bytes of it are valid (0: the first kDefaultSize).

#include "DDateTime.h"
#include "Types.h"

#include <cstddef>

extern "C" {
typedef void (*krvSeekCallback)(void* userData, int32 position);
typedef int32 (*krvReadCallback)(void* userData, void* buffer, int32 count);
typedef void (*krvReleaseCallback)(void* userData);
typedef int64 (*krvExtraCallback)(void* userData, int64 a, int64 b);
typedef int64 (*krvProgressCallback)(void* userData, int32 scale);
typedef void (*krvSeek64Callback)(void* userData, int64 position);
}

struct krvInputStream {
    // 216 with 64-bit pointers; the same fields with 32-bit pointers take 176.
    static const int32 kStructSize = KRV_POINTERS_64 ? 216 : 176;
    static const int32 kDefaultSize = 74;

    const char* name;
    void* reserved1;
    int32 size32; // 0 when the size is 2 GiB or more
    DFileDate modified;
    DFileDate created;
    void* userData;
    krvSeekCallback seekCallback;
    // Bytes read, -1 when the source is not open.
    krvReadCallback readCallback;
    krvReleaseCallback releaseCallback;
    const char* displayName;
    char reserved2[12];
    int32 structSize;
    char reserved3[32];
    krvExtraCallback extraCallback;
    krvProgressCallback progressCallback;
    void* reserved4;
    int64 size64;
    krvSeek64Callback seek64Callback;
    char reserved5[48];

    // Zeroes the record and sets structSize.
    void init();
    // Zeroes structSize bytes (defaultSize when it is 0), never more than the record, and leaves
    // structSize holding that number.
    void clear(int32 defaultSize);
    // Copies min(source's size, own size) bytes, each size taken as defaultSize when 0; the own
    // structSize is kept.
    void copyFrom(const krvInputStream& source, int32 defaultSize);
    // size64 = size; size32 = size below 2 GiB, else 0. Returns size32.
    int32 setSize(int64 size);
    // Both the seek and the read callback are addresses of code the process can run.
    bool hasCallbacks() const;
};

static_assert(sizeof(krvInputStream) == krvInputStream::kStructSize, "the engine's record size");
#if KRV_POINTERS_64
static_assert(offsetof(krvInputStream, size32) == 16, "engine layout");
static_assert(offsetof(krvInputStream, userData) == 40, "engine layout");
static_assert(offsetof(krvInputStream, displayName) == 72, "engine layout");
static_assert(offsetof(krvInputStream, structSize) == 92, "engine layout");
static_assert(offsetof(krvInputStream, progressCallback) == 136, "engine layout");
static_assert(offsetof(krvInputStream, size64) == 152, "engine layout");
static_assert(offsetof(krvInputStream, seek64Callback) == 160, "engine layout");
#else
static_assert(offsetof(krvInputStream, size32) == 8, "engine layout");
static_assert(offsetof(krvInputStream, userData) == 28, "engine layout");
static_assert(offsetof(krvInputStream, displayName) == 44, "engine layout");
static_assert(offsetof(krvInputStream, structSize) == 60, "engine layout");
static_assert(offsetof(krvInputStream, progressCallback) == 100, "engine layout");
static_assert(offsetof(krvInputStream, size64) == 112, "engine layout");
static_assert(offsetof(krvInputStream, seek64Callback) == 120, "engine layout");
#endif

// The engine's document-information record (2176 bytes) as far as the readers fill it.
struct krvDocumentInfo {
    static const int32 kStructSize = 2176;

    char name[512];
    char displayName[512];
    int32 size32;
    DFileDate modified;
    DFileDate created;
    uint8 flag;
    char reserved1[559];
    int32 structSize;
    int64 size64;
    char reserved2[560];
};

static_assert(sizeof(krvDocumentInfo) == krvDocumentInfo::kStructSize, "the engine's record is 2176 bytes");
static_assert(offsetof(krvDocumentInfo, size32) == 1024, "engine layout");
static_assert(offsetof(krvDocumentInfo, flag) == 1044, "engine layout");
static_assert(offsetof(krvDocumentInfo, structSize) == 1604, "engine layout");
static_assert(offsetof(krvDocumentInfo, size64) == 1608, "engine layout");

// The address is in memory the process can read as code; false for null. (Windows' check of a
// callback from outside; on the host only null is refused.)
bool IsCallableAddress(const void* address);

// Copies text into a field of size bytes: at most size - 1 characters, always terminated; a null
// text gives an empty field. Nothing for a null field or size <= 0.
void CopyTextField(char* field, const char* text, int size);
