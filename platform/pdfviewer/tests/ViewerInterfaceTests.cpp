// The interface's wrappers and exception frames against the viewer's tables, without a plug-in.
#include "GuardedCall.h"
#include "HostTables.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// This module's tables, as a plug-in would hold them; emptied after each test.
class ViewerInterface : public ::testing::Test {
protected:
    // The Core table is set so a wrapper can raise through kASRaiseSel; the destructor nulls the
    // tables the tests set, so no later test reaches this viewer's tables.
    ViewerInterface() : viewer_(ViewerSettings(), out_) { gCoreTable = CoreHostTable(); }
    ~ViewerInterface() override { gCoreTable = gAcroViewTable = nullptr; }

    std::ostringstream out_;
    Viewer viewer_;
};

TEST_F(ViewerInterface, AWrapperWhoseTableLacksTheFunctionRaisesNoSuchEntry)
{
    // The Win table has no entries, so installed as the AcroView table it makes AVAlertNote raise
    // kASErrNoSuchEntry before any alert is shown.
    gAcroViewTable = ServeHostTable(viewer_.settings, KRV_TABLE_WIN, 0x60000);   // no entries
    ASSERT_NE(nullptr, gAcroViewTable);
    EXPECT_FALSE(GuardedCall("the test", [] { AVAlertNote("never shown"); }));
    EXPECT_TRUE(viewer_.alerts.empty());
    ASSERT_EQ(1u, viewer_.problems.size());
    EXPECT_EQ("error 0x40000004 (The host function is not available) escaped from the test",
              viewer_.problems[0]);
    EXPECT_EQ(nullptr, viewer_.frameTop);
}

TEST_F(ViewerInterface, ARaiseReachesTheTopFrameWithItsCode)
{
    // volatile because it changes between the mark and the raise and is read after the jump; it
    // stays 1 since the raise never returns.
    volatile int reached = 0;
    ASErrorCode caught = kASErrNone;
    EXPECT_TRUE(GuardedCall("the test", [&] {
        ASExceptionFrame frame;
        ASPushExceptionFrame(&frame, KrvRestoreByJump);
        if (setjmp(frame.jump) == 0) {
            reached = 1;
            ASRaise(kASErrBadPageNumber);
            reached = 2;
            ASPopExceptionFrame();
        } else {
            caught = ASGetExceptionErrorCode();
        }
    }));
    EXPECT_EQ(1, reached);
    EXPECT_EQ(kASErrBadPageNumber, caught);
    char text[8];
    // An eight-byte buffer holds seven characters and the terminator.
    EXPECT_STREQ("Page nu", ASGetErrorString(kASErrBadPageNumber, text, sizeof text));   // cut to fit
    EXPECT_TRUE(viewer_.problems.empty());
    EXPECT_EQ(nullptr, viewer_.frameTop);
}

TEST_F(ViewerInterface, FramesLeftPushedAreTakenBackAndReported)
{
    // Static so the frame still exists when GuardedCall takes it back after the lambda returns.
    static ASExceptionFrame leaked;
    EXPECT_TRUE(GuardedCall("the leaky call", [] { ASPushExceptionFrame(&leaked, KrvRestoreByJump); }));
    EXPECT_EQ(nullptr, viewer_.frameTop);
    ASSERT_EQ(1u, viewer_.problems.size());
    EXPECT_EQ("exception frames left pushed by the leaky call", viewer_.problems[0]);
}

TEST_F(ViewerInterface, TablesAreServedByNameVersionAndSwitches)
{
    ViewerSettings& s = viewer_.settings;
    EXPECT_NE(nullptr, ServeHostTable(s, KRV_TABLE_ACROSUPPORT, 0x80000));
    EXPECT_EQ(nullptr, ServeHostTable(s, KRV_TABLE_ACROSUPPORT, 0x80001));
    EXPECT_EQ(nullptr, ServeHostTable(s, "Nope", 0x10000));
    s.missingTables.insert(KRV_TABLE_PDMODEL);
    EXPECT_EQ(nullptr, ServeHostTable(s, KRV_TABLE_PDMODEL, 0x60000));
    HostTable win = ServeHostTable(s, KRV_TABLE_WIN, 0x50000);
    EXPECT_EQ(kServedTableVersion, ReportedTableVersion(s, win));
    // Overriding the reported version changes only the answer of the version query; the table is
    // still served.
    s.reportedVersions[KRV_TABLE_WIN] = kHostTableVersionUnknown;
    EXPECT_EQ(kHostTableVersionUnknown, ReportedTableVersion(s, win));
    EXPECT_EQ(ServeHostTable(s, KRV_TABLE_WIN, 0x50000), win);   // still served
}

}  // namespace
