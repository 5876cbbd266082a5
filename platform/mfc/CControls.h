/*
 * Wraps the standard Windows controls in small CWnd subclasses, each member sending one control
 * message and casting the LRESULT back to the type callers use. The classes hold no state beyond
 * the window they inherit, so every call reaches the live control. Null text pointers are swapped
 * for an empty string before sending. Index and count answers pass straight through, so failures
 * show up as the control's own error values.
 */
#pragma once
// The standard controls as thin windows: the messages our dialogs send them. A control object
// is made the permanent object of its dialog item with DDX_Control or Attach; then
// GetDlgItem answers it.

#include "CWnd.h"

#include <commctrl.h>

class CStatic : public CWnd {
public:
    // The answer is the icon handle set before this call, cast back to HICON.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
};

class CButton : public CWnd {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    // check takes the same BST_ values GetCheck returns; BM_SETCHECK answers nothing, so nothing
    // is passed back.
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
};

class CEdit : public CWnd {
public:
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        // Positions count characters: start 0 with end -1 selects all the text, and start -1
        // removes the selection.
        SendMessage(EM_SETSEL, start, end);
        // Scrolling is on by default, so the caret at the selection comes into view.
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // canUndo travels in wParam; a null text replaces the selection with nothing, which deletes
    // it.
    void ReplaceSel(const wchar_t* text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L"")); }
    void SetLimitText(UINT limit) { SendMessage(EM_SETLIMITTEXT, limit); }
    // Nonzero when the style change took effect.
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    // A control with no text still answers 1.
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};

// The list of a combo box; indexes are 0-based, CB_ERR (-1) answers a failure.
class CComboBox : public CWnd {
public:
    // In a sorted combo box the string is put in order, so the returned index, not the count,
    // tells where it went.
    int AddString(const wchar_t* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L""))); }
    // Unlike AddString, the entry lands at index even in a sorted list; an index of -1 appends it.
    int InsertString(int index, const wchar_t* text) { return static_cast<int>(SendMessage(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text ? text : L""))); }
    // Answers the number of entries left, or CB_ERR.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection and also answers CB_ERR, so that answer alone is not a
    // failure.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    // The length leaves out the terminating NUL.
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index)); }
    // The entry's text; empty when the index is not an entry.
    void GetLBText(int index, CString& text) const;
    // startAfter -1 searches from the top; the search wraps past the end back to startAfter and
    // ignores case.
    int FindStringExact(int startAfter, const wchar_t* text) const { return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, startAfter, reinterpret_cast<LPARAM>(text ? text : L""))); }
    // Selects the first entry that begins with text, a prefix match, unlike FindStringExact's
    // whole-string match.
    int SelectString(int startAfter, const wchar_t* text) { return static_cast<int>(SendMessage(CB_SELECTSTRING, startAfter, reinterpret_cast<LPARAM>(text ? text : L""))); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
    // The value is kept per entry and moves with it when entries are inserted or deleted.
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, index, static_cast<LPARAM>(data))); }
};

// A list box; indexes are 0-based, LB_ERR (-1) answers a failure.
class CListBox : public CWnd {
public:
    int AddString(const wchar_t* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L""))); }
    int InsertString(int index, const wchar_t* text) { return static_cast<int>(SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text ? text : L""))); }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // LB_SETCURSEL works on single-selection list boxes only.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
    // Positive when the entry is selected, 0 when not.
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, index)); }
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, index)); }
    // The entry's text; empty when the index is not an entry.
    void GetText(int index, CString& text) const;
    int FindStringExact(int startAfter, const wchar_t* text) const { return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, startAfter, reinterpret_cast<LPARAM>(text ? text : L""))); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(data))); }
};

class CProgressCtrl : public CWnd {
public:
    // Both bounds keep their full int range: lower travels in wParam and upper in lParam.
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    // Answers the previous position.
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
    // Advances by the step from SetStep and answers the previous position; passing the upper bound
    // starts again from the lower one.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    // Takes effect only on a control with the PBS_MARQUEE style; milliseconds is the time between
    // animation updates, and 0 picks the default.
    BOOL SetMarquee(BOOL on, int milliseconds) { return static_cast<BOOL>(SendMessage(PBM_SETMARQUEE, on, milliseconds)); }
};
