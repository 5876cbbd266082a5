#pragma once
// ComPtr<T>: the one owner of a COM interface reference, released once (UniqueHandle).

#include "UniqueHandle.h"

#include <unknwn.h>

template <typename T>
struct ComReferenceTraits {
    using Value = T*;
    static Value empty() { return nullptr; }
    static void close(Value p) { p->Release(); }
};

template <typename T>
using ComPtr = UniqueHandle<ComReferenceTraits<T>>;

// A new reference to p (null stays null).
template <typename T>
ComPtr<T> AddComReference(T* p)
{
    if (p)
        p->AddRef();
    return ComPtr<T>(p);
}
