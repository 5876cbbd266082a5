/*
 * Test fixture for the binder tests: SetUp creates the IDD_BINDING_TEST dialog and attaches the
 * combo box and list box wrappers to its controls. Items copies a DStringList into a vector, and
 * ItemText reads a dialog item's text, both for easy comparisons.
 */
#pragma once
// A hidden dialog made from the binder tests' template, destroyed with the fixture.

#include "BindingTestIds.h"
#include "CControls.h"
#include "CDialog.h"

#include "DStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct BindingDialogTest : ::testing::Test {
    void SetUp() override
    {
        // A failed ASSERT here aborts the test before any control is attached.
        ASSERT_TRUE(dialog.Create(IDD_BINDING_TEST));
        // Attach wraps the existing control handles; the controls themselves stay children of the
        // dialog.
        choice.Attach(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_CHOICE));
        list.Attach(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_LIST));
    }

    CDialog dialog;
    CComboBox choice;
    CListBox list;
};

// Each string is copied, so the result stays valid after the list changes.
inline std::vector<std::string> Items(const DStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.emplace_back(list.item(i));
    return items;
}

inline std::wstring ItemText(const CDialog& dialog, int itemId)
{
    CString text;
    dialog.GetDlgItemText(itemId, text);
    return text.GetString();
}
