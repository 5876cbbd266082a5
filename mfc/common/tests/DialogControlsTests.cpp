/*
 * Tests the free helpers that take a dialog and a control id to enable, show, measure and move
 * UTF-8 text, grouped numbers and lists in and out of controls, plus the combo and list selection
 * readers. Calls with a null dialog or an unknown id such as 4242 change no control and give zero,
 * false or an emptied output. Lists are split from text with quotes grouping, written back with
 * blanks, and list boxes are emptied before filling.
 */
#include "DialogControls.h"

#include "BindingTestDialog.h"
#include "LocaleTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DialogControls = BindingDialogTest;

// The id array is walked until a zero entry, so APPLY after the 0 keeps its enabled state.
TEST_F(DialogControls, EnablingStopsAtTheFirstZeroId)
{
    const UINT ids[] = {IDC_BINDING_NAME, IDC_BINDING_WORDS, 0, IDC_BINDING_APPLY};
    EnableDlgItems(&dialog, ids, FALSE);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_NAME)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_WORDS)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_APPLY)));
    EnableDlgItem(&dialog, IDC_BINDING_NAME, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_NAME)));
    // Missing dialogs, items and arrays are skipped.
    EnableDlgItem(nullptr, IDC_BINDING_NAME, FALSE);
    EnableDlgItem(&dialog, 4242, FALSE);
    EnableDlgItems(&dialog, nullptr, FALSE);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_NAME)));
}

// The text goes into the control as UTF-16 and comes back as the same UTF-8. A DStringField made
// with a slot and a 5-byte buffer is filled three ways: the field text and the slot both hold the
// whole string, and the buffer gets a copy cut to fit with its terminator, here the first 4 bytes.
TEST_F(DialogControls, Utf8TextsRoundTripThroughItemsAndCaption)
{
    const char* text = "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\x96\xE7\x95\x8C \xE2\x82\xAC";
    SetDlgItemUtf8Text(&dialog, IDC_BINDING_NAME, text);
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_NAME), L"Gr\u00fc\u00dfe \u4e16\u754c \u20ac");

    char* slot = nullptr;
    char copy[5] = "";
    DStringField field(&slot, copy, sizeof copy);
    GetDlgItemUtf8Text(&dialog, IDC_BINDING_NAME, field);
    EXPECT_STREQ(field.text.str(), text);
    EXPECT_STREQ(slot, text);
    EXPECT_STREQ(copy, "Gr\xC3\xBC");

    DString plain("old");
    // An unknown id empties the output instead of keeping the old text.
    GetDlgItemUtf8Text(&dialog, 4242, plain);
    EXPECT_STREQ(plain.str(), "");

    SetWindowUtf8Text(&dialog, "Caption \xC3\xA9");
    DStringField caption;
    GetWindowUtf8Text(&dialog, caption);
    EXPECT_STREQ(caption.text.str(), "Caption \xC3\xA9");
}

// The separator comes from the user's locale, so the expected text is built from it: -1234567 is
// grouped in threes from the right, like -1,234,567 with the locale's character in place of each
// comma.
TEST_F(DialogControls, GroupedNumbersUseTheUsersSeparator)
{
    const std::string separator = UserLocaleSeparators().thousandsUtf8.str();
    SetDlgItemGroupedNumber(&dialog, IDC_BINDING_NUMBER, -1234567);
    DString text;
    GetDlgItemUtf8Text(&dialog, IDC_BINDING_NUMBER, text);
    EXPECT_EQ(std::string(text.str()), "-1" + separator + "234" + separator + "567");
}

// Commas, semicolons and blanks split the item text, and the field's block pointer ends up at the
// list's textBlock. AppendDlgItemTokens keeps the existing items and adds after them, splitting at
// commas and blanks but not semicolons, so the quoted z w and the following ;v form one token.
TEST_F(DialogControls, ItemTextsBecomeListsAndListsItemTexts)
{
    SetDlgItemUtf8Text(&dialog, IDC_BINDING_WORDS, "a, b;\"c d\"");
    const char* block = nullptr;
    DStringListField field(&block);
    GetDlgItemList(&dialog, IDC_BINDING_WORDS, field);
    EXPECT_EQ(Items(field.list), (std::vector<std::string> {"a", "b", "c d"}));
    EXPECT_EQ(block, field.list.textBlock());

    SetDlgItemList(&dialog, IDC_BINDING_NAME, field.list);
    EXPECT_EQ(ItemText(dialog, IDC_BINDING_NAME), L"a b \"c d\"");

    DStringList tokens;
    tokens.append("first");
    SetDlgItemUtf8Text(&dialog, IDC_BINDING_WORDS, "x,y \"z w\";v");
    AppendDlgItemTokens(&dialog, IDC_BINDING_WORDS, tokens);
    EXPECT_EQ(Items(tokens), (std::vector<std::string> {"first", "x", "y", "z w;v"}));
}

TEST_F(DialogControls, ListsOfMissingItemsChangeNothing)
{
    DStringList list;
    list.append("a");
    SetDlgItemList(&dialog, 4242, list);
    SetDlgItemListUnchecked(&dialog, 4242, list);
    FillListBox(&dialog, 4242, list);
    DStringListField field;
    field.list.append("stale");
    // Even for an unknown id the output list is cleared and 0 returned.
    EXPECT_EQ(ReadListBox(&dialog, 4242, field), 0);
    EXPECT_EQ(field.list.count(), 0);
}

// Two fills still leave three entries, and reading gives them back in the order given, blanks and
// non-ASCII text included.
TEST_F(DialogControls, ListBoxesAreFilledAndReadInOrder)
{
    DStringList entries;
    entries.append("zeta");
    entries.append("\xC3\xA4lpha");
    entries.append("mid dle");
    FillListBox(&dialog, IDC_BINDING_LIST, entries);
    FillListBox(&dialog, IDC_BINDING_LIST, entries); // emptied first
    const char* block = nullptr;
    DStringListField read(&block);
    EXPECT_EQ(ReadListBox(&dialog, IDC_BINDING_LIST, read), 3);
    EXPECT_EQ(Items(read.list), Items(entries));
    EXPECT_EQ(block, read.list.textBlock());
}

// With no selection or a null control the output is emptied; with one, it gets the selected
// string, as UTF-16 into CString or as UTF-8 into DString.
TEST_F(DialogControls, SelectionsGiveTheSelectedTextOrNothing)
{
    CString text = L"stale";
    GetComboSelection(text, &choice);
    EXPECT_TRUE(text.IsEmpty());
    GetListSelection(text, &list);
    EXPECT_TRUE(text.IsEmpty());
    GetListSelection(text, nullptr);
    EXPECT_TRUE(text.IsEmpty());

    choice.AddString(L"one");
    choice.AddString(L"tw\u00f6");
    choice.SetCurSel(1);
    list.AddString(L"first");
    list.AddString(L"second");
    list.SetCurSel(0);
    GetComboSelection(text, &choice);
    EXPECT_EQ(text, L"tw\u00f6");
    DString utf8;
    GetComboSelection(utf8, &choice);
    EXPECT_STREQ(utf8.str(), "tw\xC3\xB6");
    GetListSelection(utf8, &list);
    EXPECT_STREQ(utf8.str(), "first");
}

// ShowDlgItem returns true whenever the item exists, even when it was already hidden, and false
// for an unknown id or a null dialog; the WS_VISIBLE style bit shows the result.
TEST_F(DialogControls, ShowingAndHidingItems)
{
    const HWND apply = ::GetDlgItem(dialog.m_hWnd, IDC_BINDING_APPLY);
    const auto styleVisible = [apply] { return (::GetWindowLongW(apply, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(ShowDlgItem(&dialog, 4242, true));
    EXPECT_FALSE(ShowDlgItem(nullptr, IDC_BINDING_APPLY, true));
    EXPECT_TRUE(ShowDlgItem(&dialog, IDC_BINDING_APPLY, false));
    EXPECT_FALSE(styleVisible());
    EXPECT_TRUE(ShowDlgItem(&dialog, IDC_BINDING_APPLY, false));
    EXPECT_FALSE(styleVisible());
    EXPECT_TRUE(ShowDlgItem(&dialog, IDC_BINDING_APPLY, true));
    EXPECT_TRUE(styleVisible());
}

// Widths use the dialog's current font: GetCharsWidth(n) equals the width of n 'a' characters, n
// of 0 or below gives 0, and a null window gives 0. Line height grows with the font, checked with
// a 24-point font against the dialog's own.
TEST_F(DialogControls, TextIsMeasuredInTheWindowsFont)
{
    const int one = GetTextWidth(&dialog, L"a");
    EXPECT_GT(one, 0);
    EXPECT_EQ(GetCharsWidth(&dialog, 4), GetTextWidth(&dialog, L"aaaa"));
    EXPECT_GT(GetCharsWidth(&dialog, 4), one);
    EXPECT_EQ(GetCharsWidth(&dialog, 0), 0);
    EXPECT_EQ(GetCharsWidth(&dialog, -3), 0);
    EXPECT_EQ(GetTextWidth(nullptr, L"a"), 0);

    const int dialogLine = GetFontLineHeight(&dialog, dialog.GetFont());
    EXPECT_GT(dialogLine, 0);
    CFont large;
    ASSERT_TRUE(large.CreatePointFont(240, L"Tahoma"));
    EXPECT_GT(GetFontLineHeight(&dialog, &large), dialogLine);
}

} // namespace
