#pragma once
// The viewer versions the plug-in runs in: major versions 8 to 25. Free of Windows calls.

#include "DString.h"

const int kOldestViewerMajor = 8;
const int kNewestViewerMajor = 25;

enum class ViewerVersionVerdict { Accepted, TooOld, TooNew };

ViewerVersionVerdict JudgeViewerVersion(int major);
// out = "Acrobat viewer version: " + major in decimal + "." + minor in lower-case hexadecimal.
void FormatViewerVersionLine(int major, int minor, DString& out);
