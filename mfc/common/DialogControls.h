#pragma once
// Dialog control functions: enabling, showing and filling a dialog's items, and reading and
// writing their texts as UTF-8 texts, numbers and string lists (UTF-16 only at the window).
// A missing dialog item is skipped silently: functions that answer give 0, false or an empty text.

#include "CControls.h"
#include "CGdiObjects.h"
#include "CWnd.h"
#include "DString.h"
#include "DStringField.h"
#include "DStringList.h"
#include "Types.h"

// Nothing for a null dialog or a missing item.
void EnableDlgItem(CWnd* dialog, UINT itemId, BOOL enable);
// EnableDlgItem for each id up to the first 0; nothing for a null array.
void EnableDlgItems(CWnd* dialog, const UINT* itemIds, BOOL enable);
// The value in decimal with the user's thousands separator.
void SetDlgItemGroupedNumber(CWnd* dialog, int itemId, int64 value);
void SetDlgItemUtf8Text(CWnd* dialog, UINT itemId, const char* text);
void SetWindowUtf8Text(CWnd* window, const char* text);
// The item's text into the field (empty when the item does not exist), then the field's publish.
void GetDlgItemUtf8Text(CWnd* dialog, UINT itemId, DStringField& field);
void GetDlgItemUtf8Text(CWnd* dialog, UINT itemId, DString& text);
void GetWindowUtf8Text(CWnd* window, DStringField& field);
// The item's text made the list (DStringListField::setFromText).
void GetDlgItemList(CWnd* dialog, UINT itemId, DStringListField& list);
// Appends the pieces of the item's text split at ',' and ' ', '"' quoting, empty pieces dropped.
void AppendDlgItemTokens(CWnd* dialog, UINT itemId, DStringList& list);
// The items joined with ' ', an item with a blank in double quotes; nothing when the item does
// not exist. The unchecked form sets the text without that test.
void SetDlgItemList(CWnd* dialog, UINT itemId, const DStringList& list);
void SetDlgItemListUnchecked(CWnd* dialog, UINT itemId, const DStringList& list);
// Empties the list box, then adds every item in order.
void FillListBox(CWnd* dialog, UINT itemId, const DStringList& list);
// The list box's entries into the list (emptied first; published after each change); the
// entry count, 0 when the item does not exist.
int ReadListBox(CWnd* dialog, UINT itemId, DStringListField& list);
// The selected entry's text; empty when nothing is selected.
void GetComboSelection(CString& out, CComboBox* combo);
void GetComboSelection(DString& out, CComboBox* combo);
void GetListSelection(CString& out, CListBox* list);
void GetListSelection(DString& out, CListBox* list);
// Hides the item, or shows it when it is not visible; false when it does not exist.
bool ShowDlgItem(CWnd* dialog, UINT itemId, bool show);
// Pixel widths and heights in the window's font.
int GetTextWidth(CWnd* window, const wchar_t* text);
// GetTextWidth of count letters 'a'.
int GetCharsWidth(CWnd* window, int count);
// The font's line height (its height and external leading) on the window's device context.
int GetFontLineHeight(CWnd* window, CFont* font);
