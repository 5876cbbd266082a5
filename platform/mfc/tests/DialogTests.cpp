/*
 * Tests CWnd and CDialog against the demo dialog's template. Most tests create the dialog hidden
 * and modeless through the HiddenDemo fixture. They check handle lookup, data exchange, long
 * texts, list controls, commands, visibility, fonts and the teardown that OK causes. Modal tests
 * cannot act after DoModal returns, so they drive the dialog from its first timer tick instead.
 * The last test checks that a handle has at most one permanent object.
 */
#include "DemoDialog.h"

#include "CGdiObjects.h"

#include <gtest/gtest.h>

namespace {

// A hidden modeless dialog from the template, destroyed at the end of the test.
struct HiddenDemo : ::testing::Test {
    // ASSERT stops each test before its body when the template cannot be made into a window.
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }

    DemoDialog dialog;
};

TEST_F(HiddenDemo, IsMadeFromItsTemplateAndStaysHidden)
{
    EXPECT_TRUE(dialog.initialised);
    EXPECT_FALSE(dialog.IsWindowVisible());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, L"Korvane Lumivex Dialog");
    // The dialog is the permanent object of its own window, so FromHandle gives it back rather
    // than a wrapper.
    EXPECT_EQ(CWnd::FromHandle(dialog.m_hWnd), &dialog);
    // No item has this id, so ::GetDlgItem gives null and FromHandle maps null to null.
    EXPECT_EQ(dialog.GetDlgItem(12345), nullptr);
}

TEST_F(HiddenDemo, ItemsAnswerTheirPermanentObjectsOrOneWrapperEach)
{
    // DDX_Control made choice the permanent object of its control; the name edit has no such
    // object, so both lookups of it must answer the same temporary wrapper.
    EXPECT_EQ(dialog.GetDlgItem(IDC_DEMO_CHOICE), &dialog.choice);
    CWnd* name = dialog.GetDlgItem(IDC_DEMO_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_DEMO_NAME), name);
    EXPECT_EQ(name->GetParent(), &dialog);
}

TEST_F(HiddenDemo, DataExchangeMovesTextsBothWays)
{
    CString text;
    dialog.GetDlgItemText(IDC_DEMO_NAME, text);
    EXPECT_EQ(text, L"initial");
    // Non-ASCII characters check that wide text reaches the member unchanged.
    dialog.SetDlgItemText(IDC_DEMO_NAME, L"Gr\u00fc\u00dfe \u4e16\u754c");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.name, L"Gr\u00fc\u00dfe \u4e16\u754c");
}

TEST_F(HiddenDemo, LongTextsAreReadWhole)
{
    const std::wstring longText(5000, L'x');
    dialog.SetDlgItemText(IDC_DEMO_NAME, longText.c_str());
    CString text;
    // 5000 characters rules out any small fixed buffer; the missing id afterwards must give 0 and
    // clear the earlier text.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_DEMO_NAME, text), 5000);
    EXPECT_EQ(std::wstring(text.GetString()), longText);
    EXPECT_EQ(dialog.GetDlgItemText(12345, text), 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(HiddenDemo, ListControlsAnswerTheirEntries)
{
    CString text;
    EXPECT_EQ(dialog.choice.GetCount(), 2);
    EXPECT_EQ(dialog.choice.GetCurSel(), 1);
    dialog.choice.GetLBText(1, text);
    EXPECT_EQ(text, L"Second");
    // Index 5 is past both entries, so the text is expected empty; the list has no selection, so
    // it answers LB_ERR.
    dialog.choice.GetLBText(5, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(dialog.list.GetCurSel(), LB_ERR);
    dialog.list.GetText(0, text);
    EXPECT_EQ(text, L"alpha");
    // A start of -1 searches the whole list from its first entry.
    EXPECT_EQ(dialog.list.FindStringExact(-1, L"beta"), 1);
    EXPECT_EQ(dialog.progress.GetPos(), 4);
}

TEST_F(HiddenDemo, CommandsReachTheHandlers)
{
    auto* apply = dialog.GetDlgItem(IDC_DEMO_APPLY);
    ASSERT_NE(apply, nullptr);
    // BM_CLICK makes the button report BN_CLICKED through WM_COMMAND, which reaches
    // DemoDialog::OnCommand.
    apply->SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.applyPresses, 1);
    dialog.CheckDlgButton(IDC_DEMO_CHECK, BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_DEMO_CHECK), static_cast<UINT>(BST_CHECKED));
}

TEST_F(HiddenDemo, EnablingAndShowingItems)
{
    CWnd* apply = dialog.GetDlgItem(IDC_DEMO_APPLY);
    apply->EnableWindow(FALSE);
    EXPECT_FALSE(apply->IsWindowEnabled());
    apply->EnableWindow(TRUE);
    EXPECT_TRUE(apply->IsWindowEnabled());
    // A child of a hidden dialog is not visible, though its own style says it is.
    EXPECT_FALSE(apply->IsWindowVisible());
    // SW_SHOWNA shows the dialog without activating it, so a visible child follows its parent.
    dialog.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(apply->IsWindowVisible());
    apply->ShowWindow(SW_HIDE);
    EXPECT_FALSE(apply->IsWindowVisible());
}

TEST_F(HiddenDemo, FontOfTheTemplateMeasuresText)
{
    CFont* font = dialog.GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONTW description {};
    ASSERT_GT(font->GetLogFont(&description), 0);
    CClientDC dc(&dialog);
    dc.SelectObject(font);
    // The template's font must be usable in a device context, and four characters must measure
    // wider than one.
    EXPECT_GT(dc.GetTextExtent(L"aaaa", 4).cx, dc.GetTextExtent(L"a", 1).cx);
}

TEST_F(HiddenDemo, OkOfAModelessDialogDestroysItAndTakesTheData)
{
    dialog.SetDlgItemText(IDC_DEMO_NAME, L"taken");
    const HWND window = dialog.m_hWnd;
    // IDOK sent to a modeless dialog is expected to take the data, destroy the window and clear
    // m_hWnd.
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.name, L"taken");
    // The controls' objects let go of their windows with the dialog.
    EXPECT_EQ(dialog.choice.m_hWnd, nullptr);
    // The destroyed window has no items, so GetDlgItem gives null and FromHandle answers null.
    EXPECT_EQ(CWnd::FromHandle(GetDlgItem(window, IDC_DEMO_CHOICE)), nullptr);
}

TEST(ModalDialog, EndsWithTheValueOfTheCommand)
{
    struct Case { UINT message; WPARAM command; INT_PTR expected; };
    const Case cases[] = {
        {WM_COMMAND, IDOK, IDOK},
        {WM_COMMAND, IDCANCEL, IDCANCEL},
        {WM_CLOSE, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        DemoDialog dialog;
        // Posted rather than sent, so the message is handled after the tick handler returns;
        // WM_CLOSE is expected to end with IDCANCEL.
        dialog.onFirstTick = [&c](DemoDialog& shown) { shown.PostMessage(c.message, c.command); };
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.message << " " << c.command;
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        EXPECT_FALSE(dialog.IsModal());
    }
}

TEST(ModalDialog, MissingTemplateFails)
{
    // No template 299 exists, so both the modal and the modeless path must fail.
    CDialog dialog(299);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
}

TEST(WindowObjects, AttachIsExclusive)
{
    DemoDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND item = GetDlgItem(dialog.m_hWnd, IDC_DEMO_NAME);
    CEdit first;
    CEdit second;
    EXPECT_TRUE(first.Attach(item));
    // The handle already has first as its permanent object, so a second Attach is refused.
    EXPECT_FALSE(second.Attach(item));
    EXPECT_EQ(CWnd::FromHandle(item), &first);
    EXPECT_EQ(first.Detach(), item);
    // Once detached, the handle is answered by a temporary wrapper instead.
    EXPECT_NE(CWnd::FromHandle(item), &first);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

} // namespace
