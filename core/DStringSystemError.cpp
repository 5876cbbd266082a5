/*
 * Replaces the string with the system's message for an error code, trimmed, followed by the code
 * in parentheses, or leaves it unchanged for code 0.
 */
#include "DString.h"

#include "SystemMessage.h"

void DString::setSystemErrorText(int code)
{
    // A code of -1 means the last system error. An error of 0 keeps the current text.
    const uint32 error = code == -1 ? LastSystemError() : static_cast<uint32>(code);
    if (error == 0)
        return;
    DString message;
    GetSystemMessage(error, message);
    message.trimRight();
    clear();
    // With no message the text is only the parenthesised code.
    if (message.length() > 0) {
        append(message);
        append(' ');
    }
    append('(');
    append(error);
    append(')');
}
