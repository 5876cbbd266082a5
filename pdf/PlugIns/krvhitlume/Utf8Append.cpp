// AppendUtf8: one conversion into the free room, a second after growing when it was short.
#include "Utf8Append.h"

#include "TextEncodings.h"

void AppendUtf8(DWString& text, const char* utf8, int64 length)
{
    if (!utf8)
        return;
    const ptrdiff_t start = text.length();
    const int64 room = text.maxLength() - start + 1; // units after the text, the NUL's included
    int64 needed = 0;
    int64 added = ConvertUtf8ToUtf16(text.data() + start, room, utf8, length, &needed);
    if (needed > room) {
        text.reserve(static_cast<ptrdiff_t>(start + needed - 1));
        added = ConvertUtf8ToUtf16(text.data() + start, needed, utf8, length, nullptr);
    }
    text.setLength(static_cast<ptrdiff_t>(start + added));
}
