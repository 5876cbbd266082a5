#pragma once
// DStringField and DStringListField: a text or a string list that tells the outside about every
// change: a pointer slot is set to the characters (a list's text block), and a text's caller
// buffer receives a bounded copy. Whoever changes the value calls publish afterwards.

#include "DString.h"
#include "DStringList.h"
#include "Types.h"

struct DStringField {
    DString text;
    // Set to the text's characters by publish; may be null.
    char** pointerSlot = nullptr;
    // Receives a copy of at most bufferSize - 1 bytes by publish, unless it is the text's own
    // storage; may be null.
    char* buffer = nullptr;
    int64 bufferSize = 0;

    DStringField() = default;
    DStringField(char** slot, char* copyBuffer, int64 copyBufferSize);

    // Replaces the text (null: empty), then publish.
    void set(const char* value);
    void publish();
};

struct DStringListField {
    DStringList list;
    // Set to the list's text block by publish; may be null.
    const char** pointerSlot = nullptr;

    DStringListField() = default;
    explicit DStringListField(const char** slot) : pointerSlot(slot) {}

    void publish();
    // The list from an entered text: a null, empty or blank text clears it; otherwise it becomes
    // the pieces of the text split at line ends, tabs, blanks, ',' and ';', with '"' quoting and
    // empty pieces dropped. Then publish.
    void setFromText(const char* text);
};
