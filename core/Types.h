#pragma once
// Fixed-width integer names used throughout the library.

#include <cstddef>
#include <cstdint>

typedef long long int64;
typedef unsigned long long uint64;
typedef int int32;
typedef unsigned int uint32;
typedef short int16;
typedef unsigned short uint16;
typedef unsigned char uint8;

static_assert(sizeof(int64) == 8, "int64 must be 64 bits");
static_assert(sizeof(int32) == 4, "int32 must be 32 bits");

// Records shared with outside code have one layout per pointer size: their layout checks test
// this first.
#if INTPTR_MAX == INT64_MAX
#define KRV_POINTERS_64 1
#else
#define KRV_POINTERS_64 0
#endif

inline int64 MinOf(int64 a, int64 b) { return a < b ? a : b; }
inline int32 MinOf(int32 a, int32 b) { return a < b ? a : b; }
inline uint32 MinOf(uint32 a, uint32 b) { return a < b ? a : b; }
