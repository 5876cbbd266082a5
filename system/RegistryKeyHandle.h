#pragma once
// RegistryKeyHandle: the one owner of an open registry key (closed once, when the owner is
// destroyed, reset or given another key).

#include "UniqueHandle.h"

struct RegistryKeyTraits {
    using Value = HKEY;
    static Value empty() { return nullptr; }
    static void close(Value key) { RegCloseKey(key); }
};
using RegistryKeyHandle = UniqueHandle<RegistryKeyTraits>;
