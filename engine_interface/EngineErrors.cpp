/*
 * Keeps engine errors in arrays and a text pool owned by the caller. add() writes the code and
 * three pool copies at index count, then hands the list to its callback. FormatEngineErrorLine
 * builds the log line without touching any list.
 */
#include "EngineErrors.h"

#include "DString.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// The text an entry refers to when the pool has no room for its own.
char g_emptyText[1] = "";

bool IsEmptyText(const char* text)
{
    return !text || !*text;
}
} // namespace

char* EngineErrorList::storeText(const char* text)
{
    if (!text)
        text = "";
    const int64 needed = static_cast<int64>(std::strlen(text)) + 1;
    // The >= keeps one pool byte unused. For example, with poolSize 10 and poolUsed 5, a
    // four-letter text needs 5 bytes and is refused. A negative poolUsed is refused as well.
    if (!pool || poolUsed < 0 || poolUsed + needed >= poolSize) {
        overflow = 1;
        return g_emptyText;
    }
    char* stored = pool + poolUsed;
    std::memcpy(stored, text, static_cast<size_t>(needed));
    poolUsed += static_cast<int32>(needed);
    return stored;
}

int EngineErrorList::add(int code, const char* message, const char* text1, const char* text2)
{
    if (count >= capacity) {
        overflow = 1;
        if (!callback)
            return -1;
        // With a callback the list wraps: count and poolUsed return to 0 and the flag is cleared,
        // so older entries and their texts are overwritten.
        count = 0;
        poolUsed = 0;
        overflow = 0;
    }
    // A list without room for even one entry (or without its arrays) takes nothing.
    if (capacity <= 0 || count < 0 || !codes || !messages || !firstTexts || !secondTexts) {
        overflow = 1;
        return -1;
    }
    if (!message)
        message = "";
    if (message[0] == '$') {
        messages[count] = storeText(message);
    } else {
        // The 64 extra bytes hold the "$E " prefix, the code and a blank. %4.4ld pads the code to
        // at least four digits, so code 7 becomes "$E 0007 " before the message.
        std::vector<char> formatted(std::strlen(message) + 64);
        std::snprintf(formatted.data(), formatted.size(), "$E %4.4ld %s", static_cast<long>(code),
                      message);
        messages[count] = storeText(formatted.data());
    }
    firstTexts[count] = storeText(text1);
    secondTexts[count] = storeText(text2);
    codes[count] = code;
    ++count;
    return callback ? callback(this) : -1;
}

void FormatEngineErrorLine(DString& line, int code, const char* message, const char* text1,
                           const char* text2)
{
    if (IsEmptyText(message))
        message = EngineErrorText(code);
    line.clear();
    line << "ERROR #" << code << ' ' << message;
    if (!IsEmptyText(text1))
        line << ' ' << text1;
    if (!IsEmptyText(text2))
        line << ' ' << text2;
}
