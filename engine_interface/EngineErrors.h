#pragma once
// The engine's result codes and file type ids as fixed English texts, and the bounded list of
// engine errors kept in memory the caller provides.

#include "Types.h"

// The text for an engine result code; "Other error" for a code without one.
const char* EngineErrorText(int code);
// The display name of a file type id; a single blank for an id without one.
const char* EngineFileTypeName(int typeId);

// A bounded list of engine errors. The arrays and the text pool are the caller's memory; add()
// only fills them and never writes beyond capacity entries or poolSize bytes.
struct EngineErrorList {
    uint8 leading[16];
    int32* codes;
    char* pool;
    char** messages;
    char** firstTexts;
    char** secondTexts;
    int32 poolSize;
    int32 capacity;
    int32 count;
    int32 poolUsed;
    int32 overflow;
    int (*callback)(EngineErrorList* list);

    // Stores the code and the three texts (null as empty). A message that does not begin with
    // '$' is stored as "$E %4.4ld %s" of code and message. A full list sets the overflow flag
    // and, without a callback, drops the entry and returns -1; with one it starts again from
    // empty. A text the pool cannot hold is stored as the empty text with the overflow flag set.
    // Returns the callback's result, or -1 without a callback.
    int add(int code, const char* message, const char* text1, const char* text2);

private:
    char* storeText(const char* text);
};

// The debug-log line of an engine error: "ERROR #" code " " message, then " " text1 and " "
// text2 where they are not empty; an empty or null message is replaced by EngineErrorText(code).
void FormatEngineErrorLine(class DString& line, int code, const char* message, const char* text1,
                           const char* text2);
