/*
 * Wraps dialog items found by id and reads or writes their texts as UTF-8. DString and DWString
 * convert to UTF-16 only at the window call. Every function finds the item through ItemOf, so a
 * null dialog, a dialog without a window or a missing id makes it do nothing or answer empty.
 * Readers into a field call its publish after the text changes.
 */
#include "DialogControls.h"

#include "DWString.h"
#include "LocaleTexts.h"

#include <string>

namespace {

// Null when the dialog is null, has no window handle, or has no child with that id.
HWND ItemOf(CWnd* dialog, UINT itemId)
{
    return dialog && dialog->m_hWnd ? ::GetDlgItem(dialog->m_hWnd, static_cast<int>(itemId)) : nullptr;
}

// The window's whole text as UTF-8; empty for a null window.
void WindowTextUtf8(HWND window, DString& out)
{
    // Cleared before the null test, so a missing window yields an empty text and never the
    // previous contents.
    out.assignText("", 0);
    if (!window)
        return;
    CString text;
    CWnd(window).GetWindowText(text);
    out.assignWide(text.GetString());
}

void SetTextOf(HWND window, const char* text)
{
    // A null text is written as an empty text.
    if (window)
        ::SetWindowTextW(window, DWString::fromUtf8(text ? text : "").str());
}

} // namespace

void EnableDlgItem(CWnd* dialog, UINT itemId, BOOL enable)
{
    if (HWND item = ItemOf(dialog, itemId))
        ::EnableWindow(item, enable);
}

// The array ends at its first 0; for example {3, 7, 0} changes items 3 and 7 only.
void EnableDlgItems(CWnd* dialog, const UINT* itemIds, BOOL enable)
{
    for (const UINT* id = itemIds; id && *id; ++id)
        EnableDlgItem(dialog, *id, enable);
}

// With the user's separator ',' the value 1234567 would be written as 1,234,567.
void SetDlgItemGroupedNumber(CWnd* dialog, int itemId, int64 value)
{
    DString text;
    text.appendGrouped(static_cast<long long>(value), UserLocaleSeparators().thousandsUtf8.str());
    SetDlgItemUtf8Text(dialog, static_cast<UINT>(itemId), text.str());
}

void SetDlgItemUtf8Text(CWnd* dialog, UINT itemId, const char* text)
{
    SetTextOf(ItemOf(dialog, itemId), text);
}

void SetWindowUtf8Text(CWnd* window, const char* text)
{
    SetTextOf(window ? window->m_hWnd : nullptr, text);
}

void GetDlgItemUtf8Text(CWnd* dialog, UINT itemId, DStringField& field)
{
    WindowTextUtf8(ItemOf(dialog, itemId), field.text);
    field.publish();
}

// Reads through a temporary field, so the publish runs on that temporary and not on any caller's
// field.
void GetDlgItemUtf8Text(CWnd* dialog, UINT itemId, DString& text)
{
    DStringField field;
    GetDlgItemUtf8Text(dialog, itemId, field);
    text = field.text;
}

void GetWindowUtf8Text(CWnd* window, DStringField& field)
{
    WindowTextUtf8(window ? window->m_hWnd : nullptr, field.text);
    field.publish();
}

void GetDlgItemList(CWnd* dialog, UINT itemId, DStringListField& list)
{
    DString text;
    GetDlgItemUtf8Text(dialog, itemId, text);
    list.setFromText(text.str());
}

void AppendDlgItemTokens(CWnd* dialog, UINT itemId, DStringList& list)
{
    DString text;
    GetDlgItemUtf8Text(dialog, itemId, text);
    // Splits at ',' and ' ' with '"' quoting; see the header for how empty pieces are treated.
    list.appendQuotedTokens(text.str(), ", ", '"', false);
}

void SetDlgItemList(CWnd* dialog, UINT itemId, const DStringList& list)
{
    // Checks the item first; SetDlgItemListUnchecked skips that test because SetDlgItemUtf8Text
    // already ignores a missing item.
    if (ItemOf(dialog, itemId))
        SetDlgItemListUnchecked(dialog, itemId, list);
}

void SetDlgItemListUnchecked(CWnd* dialog, UINT itemId, const DStringList& list)
{
    DString text;
    list.join(text, ' ', '"');
    SetDlgItemUtf8Text(dialog, itemId, text.str());
}

void FillListBox(CWnd* dialog, UINT itemId, const DStringList& list)
{
    HWND listBox = ItemOf(dialog, itemId);
    if (!listBox)
        return;
    ::SendMessageW(listBox, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < list.count(); ++i)
        ::SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DWString::fromUtf8(list.item(i)).str()));
}

int ReadListBox(CWnd* dialog, UINT itemId, DStringListField& list)
{
    // Emptied and published before the item lookup, so a missing item leaves an empty, published
    // list.
    list.list.clear();
    list.publish();
    HWND listBox = ItemOf(dialog, itemId);
    if (!listBox)
        return 0;
    const int count = static_cast<int>(::SendMessageW(listBox, LB_GETCOUNT, 0, 0));
    CListBox box;
    box.m_hWnd = listBox; // a plain wrapper: the window keeps whatever object it has
    for (int i = 0; i < count; ++i) {
        CString entry;
        box.GetText(i, entry);
        list.list.append(DString(entry.GetString()).str());
        list.publish();
    }
    // Cleared so the wrapper no longer refers to the window when it goes out of scope.
    box.m_hWnd = nullptr;
    return count;
}

void GetComboSelection(CString& out, CComboBox* combo)
{
    out.Empty();
    if (!combo || !combo->m_hWnd)
        return;
    const int selected = combo->GetCurSel();
    // GetCurSel answers a negative index when nothing is selected, and out then stays empty.
    if (selected >= 0)
        combo->GetLBText(selected, out);
}

void GetComboSelection(DString& out, CComboBox* combo)
{
    CString text;
    GetComboSelection(text, combo);
    out.assignWide(text.GetString());
}

void GetListSelection(CString& out, CListBox* list)
{
    out.Empty();
    if (!list || !list->m_hWnd)
        return;
    const int selected = list->GetCurSel();
    // Also checks the index against the count before reading it.
    if (selected >= 0 && selected < list->GetCount())
        list->GetText(selected, out);
}

void GetListSelection(DString& out, CListBox* list)
{
    CString text;
    GetListSelection(text, list);
    out.assignWide(text.GetString());
}

bool ShowDlgItem(CWnd* dialog, UINT itemId, bool show)
{
    HWND item = ItemOf(dialog, itemId);
    if (!item)
        return false;
    if (!show)
        ::ShowWindow(item, SW_HIDE);
    else if (!::IsWindowVisible(item))
        ::ShowWindow(item, SW_SHOW);
    return true;
}

int GetTextWidth(CWnd* window, const wchar_t* text)
{
    if (!window || !window->m_hWnd)
        return 0;
    CClientDC dc(window);
    // The window's font is selected for the measurement and the previous font is restored
    // afterwards. A null text is measured as length 0.
    CFont* previous = dc.SelectObject(window->GetFont());
    const CSize size = dc.GetTextExtent(text, text ? lstrlenW(text) : 0);
    dc.SelectObject(previous);
    return size.cx;
}

int GetCharsWidth(CWnd* window, int count)
{
    // A negative count is treated as 0, which measures an empty text.
    return GetTextWidth(window, std::wstring(count > 0 ? count : 0, L'a').c_str());
}

int GetFontLineHeight(CWnd* window, CFont* font)
{
    if (!window || !window->m_hWnd)
        return 0;
    CClientDC dc(window);
    CFont* previous = dc.SelectObject(font);
    TEXTMETRICW metrics {};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(previous);
    // For example, tmHeight 16 with tmExternalLeading 2 gives 18.
    return metrics.tmHeight + metrics.tmExternalLeading;
}
