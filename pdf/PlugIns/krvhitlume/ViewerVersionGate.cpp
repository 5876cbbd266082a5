/*
 * Accepts viewer major versions 8 to 25 and formats the version line for the log.
 */
#include "ViewerVersionGate.h"

ViewerVersionVerdict JudgeViewerVersion(int major)
{
    if (major > kNewestViewerMajor)
        return ViewerVersionVerdict::TooNew;
    if (major < kOldestViewerMajor)
        return ViewerVersionVerdict::TooOld;
    return ViewerVersionVerdict::Accepted;
}

void FormatViewerVersionLine(int major, int minor, DString& out)
{
    // For example, major 11 and minor 0x10 give "Acrobat viewer version: 11.10", because the minor
    // version is written in hexadecimal.
    out = "Acrobat viewer version: ";
    out << major << ".";
    out.appendHex(static_cast<unsigned int>(minor));
}
