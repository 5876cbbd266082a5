/*
 * Wraps MessageBoxW and SetDlgItemText, taking the text from a CErrorMessage and using the shared
 * caption; a null parent gives a box with no owner window.
 */
#include "MessageBoxes.h"

#include <cwctype>

const wchar_t kMessageCaption[] = L"Korvane";

namespace {

HWND WindowOf(CWnd* window)
{
    return window ? window->m_hWnd : nullptr;
}

bool IsBlank(const wchar_t* text)
{
    // A null or empty title counts as blank, and so does one made only of white space.
    for (; text && *text; ++text) {
        if (!std::iswspace(*text))
            return false;
    }
    return true;
}

} // namespace

int ShowErrorMessage(const CErrorMessage& message, CWnd* parent)
{
    MessageBoxW(WindowOf(parent), message.str(), kMessageCaption, MB_OK | MB_ICONERROR);
    return -1;
}

void ShowInformationMessage(const CErrorMessage& message, CWnd* parent)
{
    MessageBoxW(WindowOf(parent), message.str(), kMessageCaption, MB_OK | MB_ICONINFORMATION);
}

int AskQuestion(const CErrorMessage& message, CWnd* parent, const wchar_t* title)
{
    const wchar_t* caption = IsBlank(title) ? kMessageCaption : title;
    return MessageBoxW(WindowOf(parent), message.str(), caption, MB_YESNOCANCEL | MB_ICONQUESTION);
}

void SetDlgItemMessage(const CErrorMessage& message, CWnd* dialog, int itemId)
{
    // With a null dialog nothing is set.
    if (dialog)
        dialog->SetDlgItemText(itemId, message.str());
}
