/*
 * Both overloads share one template, so narrow and wide copies truncate and terminate alike.
 */
#include "CopyText.h"

namespace {
template <typename Char>
void CopyBounded(Char* dest, const Char* src, std::ptrdiff_t destSize)
{
    if (!dest || destSize < 1)
        return;
    std::ptrdiff_t i = 0;
    if (src) {
        // Stops at destSize - 1 to keep the terminator's slot: destSize 4 with "hello" gives
        // "hel".
        for (; i < destSize - 1 && src[i]; ++i)
            dest[i] = src[i];
    }
    dest[i] = 0;
}
} // namespace

void CopyText(char* dest, const char* src, std::ptrdiff_t destSize)
{
    CopyBounded(dest, src, destSize);
}

void CopyText(wchar_t* dest, const wchar_t* src, std::ptrdiff_t destSize)
{
    CopyBounded(dest, src, destSize);
}
