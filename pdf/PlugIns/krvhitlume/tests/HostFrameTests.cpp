// Viewer calls in frame shims, the report of viewer errors, the callback guard and the section
// markers, against a Core table of the test's own.

#include "HostFrame.h"
#include "LogCapture.h"
#include "SectionMarkers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// The Core functions the shims use, with a frame stack like the viewer's.
ASExceptionFrame* g_top = nullptr;

// The new frame is linked above g_top with a cleared error code. Raise and PopFrame then unwind
// the same chain that RunInHostFrame builds.
void PushFrame(ASExceptionFrame* frame, ASRestoreProc restore)
{
    frame->previous = g_top;
    frame->restore = restore;
    frame->errorCode = kASErrNone;
    g_top = frame;
}

void PopFrame()
{
    g_top = g_top->previous;
}

// The top frame is unlinked before its restore procedure runs, with the code stored in it, so the
// stack is already one level lower when the shim sees the error.
void Raise(ASErrorCode error)
{
    ASExceptionFrame* frame = g_top;
    g_top = frame->previous;
    frame->errorCode = error;
    frame->restore(frame);
}

// Only kASErrBadPageNumber gets its own text, which is the one the logging test looks for.
char* ErrorString(ASErrorCode error, char* buffer, ASUns32 size)
{
    std::snprintf(buffer, size, "%s", error == kASErrBadPageNumber ? "bad page number" : "other");
    return buffer;
}

// Only the four selectors the shims call are filled; the rest stay null. The table is installed as
// gCoreTable for one test, and the destructor clears it so no later test reaches a destroyed
// member table.
struct FakeCore {
    FakeCore()
    {
        entries[kASPushExceptionFrameSel] = reinterpret_cast<void*>(&PushFrame);
        entries[kASPopExceptionFrameSel] = reinterpret_cast<void*>(&PopFrame);
        entries[kASRaiseSel] = reinterpret_cast<void*>(&Raise);
        entries[kASGetErrorStringSel] = reinterpret_cast<void*>(&ErrorString);
        table.entryCount = kCoreSelectorCount;
        table.entries = entries;
        gCoreTable = &table;
        // Clearing g_top keeps a frame left by an earlier test out of this one's chain.
        g_top = nullptr;
    }
    ~FakeCore() { gCoreTable = nullptr; }
    void* entries[kCoreSelectorCount] = {};
    _t_HostTable table;
};

// This counts destructor runs, so a test can tell whether a raise skipped unwinding the caller's
// locals.
int g_destroyed = 0;
struct Counted {
    ~Counted() { ++g_destroyed; }
};

TEST(HostFrame, ARaiseComesBackAsItsCodeAndSkipsNoDestructorOfTheCaller)
{
    FakeCore core;
    g_destroyed = 0;
    int reached = 0;
    {
        Counted caller;
        // The raise leaves the lambda at once, so the second increment never runs. RunInHostFrame
        // returns the code instead of unwinding the caller, so caller is destroyed only when its
        // own block ends.
        const ASErrorCode error = RunInHostFrame([&reached] {
            ++reached;
            ASRaise(kASErrBadPageNumber);
            ++reached;
        });
        EXPECT_EQ(error, kASErrBadPageNumber);
        EXPECT_EQ(reached, 1);
        EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_top, nullptr);

    EXPECT_EQ(RunInHostFrame([&reached] { ++reached; }), kASErrNone);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(g_top, nullptr);
}

TEST(HostFrame, AnInnerRaiseLeavesTheOuterFrame)
{
    FakeCore core;
    ASErrorCode inner = kASErrNone;
    const ASErrorCode outer = RunInHostFrame([&inner] {
        // The inner run catches its own raise and pops its frame, so the later raise reaches the
        // outer frame.
        inner = RunInHostFrame([] { ASRaise(kASErrBadHandle); });
        ASRaise(kASErrGeneral);
    });
    EXPECT_EQ(inner, kASErrBadHandle);
    EXPECT_EQ(outer, kASErrGeneral);
    EXPECT_EQ(g_top, nullptr);
}

TEST(HostFrame, ViewerErrorsAreLoggedWithTheViewersText)
{
    FakeCore core;
    TestFolder folder;
    LogCapture capture(folder);
    ReportViewerError(kASErrBadPageNumber, "CDoc::acquirePage", "PDDocAcquirePage");
    EXPECT_EQ(capture.count("Adobe Reader error: 40000005 in CDoc::acquirePage calling PDDocAcquirePage error = "
                            "bad page number"),
              1)
        << (capture.lines.empty() ? "" : capture.lines.back());
}

TEST(CallbackGuard, NoExceptionLeavesACallback)
{
    TestFolder folder;
    LogCapture capture(folder);
    // On a throw, the fallback value given as the second argument is returned and the exception's
    // text is logged. A non-standard throw is logged as "unknown exception". A normal return
    // passes through, and a form without a fallback runs a void callable.
    EXPECT_EQ(GuardCallback("OnDocOpen", 7, []() -> int { throw std::runtime_error("boom"); }), 7);
    EXPECT_EQ(GuardCallback("Execute", 0, []() -> int { throw 42; }), 0);
    bool ran = false;
    GuardCallback("OnDocClose", [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(GuardCallback("IsEnabled", 0, [] { return 3; }), 3);
    EXPECT_EQ(capture.count("Exception in OnDocOpen: boom"), 1);
    EXPECT_EQ(capture.count("Exception in Execute: unknown exception"), 1);
}

TEST(SectionMarkers, LinesAroundASection)
{
    TestFolder folder;
    LogCapture capture(folder);
    DebugLogSectionStart("OnDocOpen", "detail");
    DebugLogSectionDone("OnDocOpen");
    // The rule is exactly 62 '=' characters: the next check fails if a line holds 63. Only four of
    // the five captured lines are inspected.
    const std::string rule(62, '=');
    ASSERT_EQ(capture.lines.size(), 5u);
    EXPECT_NE(capture.lines[0].find(rule), std::string::npos);
    EXPECT_EQ(capture.lines[0].find(rule + "="), std::string::npos);
    EXPECT_NE(capture.lines[1].find("OnDocOpen detail"), std::string::npos);
    EXPECT_NE(capture.lines[3].find("Done OnDocOpen"), std::string::npos);
    EXPECT_NE(capture.lines[4].find(rule), std::string::npos);
}

} // namespace
