/*
 * Keeps a DString or a DStringList in step with outside storage. After every change, publish
 * stores the characters in a caller's pointer slot and, for text, copies them with bounds into a
 * caller's buffer. set and setFromText replace the value and publish it.
 */
#include "DStringField.h"

#include "CopyText.h"

#include <cctype>

DStringField::DStringField(char** slot, char* copyBuffer, int64 copyBufferSize)
    : pointerSlot(slot), buffer(copyBuffer), bufferSize(copyBufferSize)
{
    // Publishing in the constructor gives the slot and the buffer the empty text from the start.
    publish();
}

void DStringField::set(const char* value)
{
    text.assignText(value ? value : "", -1);
    publish();
}

void DStringField::publish()
{
    if (pointerSlot) {
        text.reserve(text.length()); // a string without a block gets one
        *pointerSlot = text.data();
    }
    if (buffer && buffer != text.data() && bufferSize > 0)
        CopyText(buffer, text.str(), static_cast<std::ptrdiff_t>(bufferSize));
}

void DStringListField::publish()
{
    if (pointerSlot)
        *pointerSlot = list.textBlock();
}

void DStringListField::setFromText(const char* text)
{
    list.clear();
    bool blank = true;
    for (const char* at = text; at && *at && blank; ++at)
        blank = std::isspace(static_cast<unsigned char>(*at)) != 0;
    if (!blank)
        list.appendQuotedTokens(text, "\n\t\r ,;", '"', false);
    publish();
}
