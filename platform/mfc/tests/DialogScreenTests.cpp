#include "DemoDialog.h"

#include "WindowCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoDialogOnScreen, OpensIsPhotographedAndClosesWithOk)
{
    DemoDialog dialog;
    bool saved = false;
    WindowPicture picture;
    dialog.onFirstTick = [&](DemoDialog& shown) {
        shown.SetDlgItemText(IDC_DEMO_NAME, L"Hello from the screen test");
        saved = SaveWindowPicture(shown.m_hWnd, "demo_dialog", &picture);
        shown.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(saved);
    EXPECT_EQ(dialog.name, L"Hello from the screen test");
    // A drawn dialog shows its face colour, frame, texts and controls: many colours.
    EXPECT_GT(picture.colourCount(), 8u);
}

} // namespace
