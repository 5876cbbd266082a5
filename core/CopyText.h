#pragma once
// Bounded copies into a caller's fixed buffer.

#include <cstddef>

// Copies at most destSize - 1 characters of src and always writes the terminator after them.
// Nothing happens when dest is null or destSize < 1; a null src gives the empty text.
void CopyText(char* dest, const char* src, std::ptrdiff_t destSize);
void CopyText(wchar_t* dest, const wchar_t* src, std::ptrdiff_t destSize);
