/*
 * Checks that AppendVersionText, given the version resource read from kernel32.dll and the
 * platform flag, matches a text built by hand as major.minor.build, then .revision when nonzero,
 * then " x64".
 */
#include "FileVersionText.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersionText, NumbersOfTheVersionResource)
{
    DFileVersionInfo file;
    ASSERT_TRUE(file.read(L"kernel32.dll"));
    DString expected;
    expected.append(file.major);
    expected.append(".");
    // A minor of 100 or more is padded to four digits, a smaller one to two, so 3 becomes "03" and
    // 120 becomes "0120".
    expected.appendZeroPadded(file.minor, file.minor >= 100 ? 4 : 2);
    expected.append(".");
    expected.append(file.build);
    if (file.revision > 0) {
        expected.append(".");
        expected.append(file.revision);
    }
    expected.append(" x64");
    DString out;
    AppendVersionText(file, out, true, nullptr);
    EXPECT_STREQ(out.str(), expected.str());
}

} // namespace
