#include "ErrorMessage.h"

#include <windows.h>

bool CErrorMessage::setTextFromResource(int id)
{
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadStringW answers a pointer to the resource text itself.
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
        reinterpret_cast<wchar_t*>(&text), 0);
    DWString loaded;
    if (length > 0 && text)
        loaded.assign(text, length);
    setText(loaded.str());
    messageId = id;
    return length > 0;
}
