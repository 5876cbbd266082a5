#include "ErrorMessage.h"

// The host build has no string resources.
bool CErrorMessage::setTextFromResource(int id)
{
    setText(L"");
    messageId = id;
    return false;
}
