/*
 * Covers ImportHostTable's version negotiation through a scripted HostTableSource, and the
 * major-version gate with its log line. FakeSource answers getTable only for the versions it
 * offers and reports one fixed version. It records every version asked, so a case can state the
 * exact order of requests. On failure the table output must come back null and the obtained
 * version 0.
 */
#include "HostTableImport.h"
#include "ViewerVersionGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A viewer that has the table at some versions, reports one version for it, and records every
// version asked for.
class FakeSource : public HostTableSource {
public:
    FakeSource(std::vector<uint32> offered, uint32 reported) : offered_(std::move(offered)), reported_(reported) {}
    void* getTable(const char*, uint32 version) override
    {
        asked.push_back(version);
        for (uint32 v : offered_) {
            if (v == version)
                return &table;
        }
        return nullptr;
    }
    // The table pointer is ignored; every table found reports the same number.
    uint32 tableVersion(void*) override { return reported_; }

    int table = 0;
    std::vector<uint32> asked;

private:
    std::vector<uint32> offered_;
    uint32 reported_;
};

TEST(HostTableImport, VersionQueryAndFallback)
{
    // Trace of the walk case: with support 0x50000 and request 0x40000, the fallbacks 0x50001,
    // 0x50000, 0x40005 and 0x40000 are asked in turn, and the last one is offered, so it is
    // returned. With request 0x40005 the walk stops after 0x40005 because the next value lies
    // below the request.
    struct Case {
        const char* what;
        uint32 support;
        uint32 requested;
        std::vector<uint32> offered;
        uint32 reported;
        bool ok;
        uint32 obtained;
        std::vector<uint32> asked;
    } const cases[] = {
        {"reported version", 0x60000, 0x60000, {0x60000}, 0x70001, true, 0x70001, {0x60000}},
        {"reported 0 fails", 0x60000, 0x60000, {0x60000}, 0, false, 0, {0x60000}},
        {"unknown version takes the first fallback below the request", 0x60000, 0x60000, {0x60000},
         kUnknownTableVersion, true, 0x50001, {0x60000}},
        {"missing table, request above every fallback", 0x60000, 0x60000, {}, 0, false, 0, {0x60000}},
        {"old support table walks the fallbacks", 0x50000, 0x40000, {0x40000}, 0, true, 0x40000,
         {0x50001, 0x50000, 0x40005, 0x40000}},
        {"walk stops below the request", 0x50000, 0x40005, {0x40000}, 0, false, 0, {0x50001, 0x50000, 0x40005}},
        {"walk ends after the seventh value", 0x50000, 0x20001, {}, 0, false, 0,
         {0x50001, 0x50000, 0x40005, 0x40000, 0x20003, 0x20002, 0x20001}},
        {"unknown version then a fallback found", 0x60000, 0x50000, {0x50000}, kUnknownTableVersion, true, 0x50000,
         {0x50000, 0x50001, 0x50000}},
    };
    for (const Case& c : cases) {
        FakeSource source(c.offered, c.reported);
        // Both outputs start with non-null values, so each case proves ImportHostTable writes
        // them, on failure too.
        uint32 obtained = 123;
        void* table = &obtained;
        EXPECT_EQ(ImportHostTable(source, c.support, "Core", c.requested, obtained, table), c.ok) << c.what;
        EXPECT_EQ(obtained, c.obtained) << c.what;
        EXPECT_EQ(table, c.ok ? &source.table : nullptr) << c.what;
        EXPECT_EQ(source.asked, c.asked) << c.what;
    }
}

TEST(ViewerVersionGate, AcceptsEightToTwentyFive)
{
    const struct {
        int major;
        ViewerVersionVerdict verdict;
    } cases[] = {
        {7, ViewerVersionVerdict::TooOld}, {8, ViewerVersionVerdict::Accepted}, {25, ViewerVersionVerdict::Accepted},
        {26, ViewerVersionVerdict::TooNew}, {-1, ViewerVersionVerdict::TooOld},
    };
    // Both bounds, 8 and 25, are accepted; a negative major counts as too old.
    for (const auto& c : cases)
        EXPECT_EQ(JudgeViewerVersion(c.major), c.verdict) << c.major;
    DString line;
    // The minor part is printed in hexadecimal, so 0x1a appears as "1a" after "11.".
    FormatViewerVersionLine(11, 0x1a, line);
    EXPECT_STREQ(line.str(), "Acrobat viewer version: 11.1a");
}

} // namespace
