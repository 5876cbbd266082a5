/*
 * Reads one entry's text out of a combo box or a list box. Both lookups share one helper that
 * first asks the control for the entry's length, then copies its text into a buffer of that size.
 */
#include "CControls.h"

#include <vector>

namespace {

// An entry's text through the control's length and text messages.
void EntryText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& text)
{
    const LRESULT length = control.SendMessage(lengthMessage, index);
    // A negative length is the control's error answer for an index that is not an entry.
    if (length < 0) {
        text.Empty();
        return;
    }
    // One unit more than the length leaves room for the terminating NUL; a length of 5 makes a
    // 6-unit buffer.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = control.SendMessage(textMessage, index, reinterpret_cast<LPARAM>(buffer.data()));
    // The copied count, not the NUL, sets the string's length, and a negative answer gives an
    // empty string.
    text = copied < 0 ? CString() : CString(buffer.data(), static_cast<int>(copied));
}

} // namespace

void CComboBox::GetLBText(int index, CString& text) const
{
    EntryText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

void CListBox::GetText(int index, CString& text) const
{
    EntryText(*this, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}
