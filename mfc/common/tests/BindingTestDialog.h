#pragma once
// A hidden dialog made from the binder tests' template, destroyed with the fixture.

#include "BindingTestIds.h"
#include "CControls.h"
#include "CDialog.h"

#include <gtest/gtest.h>

struct BindingDialogTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(IDD_BINDING_TEST));
        choice.Attach(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_CHOICE));
        list.Attach(::GetDlgItem(dialog.m_hWnd, IDC_BINDING_LIST));
    }

    CDialog dialog;
    CComboBox choice;
    CListBox list;
};
