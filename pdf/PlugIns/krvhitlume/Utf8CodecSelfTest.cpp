// The UTF-8 codec's self-test over the core's conversions and AppendUtf8.
#include "Utf8CodecSelfTest.h"

#include "DWString.h"
#include "TextEncodings.h"
#include "Utf8Append.h"

#include <cstring>

namespace {

const uint32 kFirstUnit = 32;
const uint32 kFirstAbove10Bits = 1024;
const uint32 kLastUnit = 0xFFFD;

// Units first..last, surrogates left out.
DWString Units(uint32 first, uint32 last)
{
    DWString text;
    for (uint32 u = first; u <= last; ++u) {
        if (!IsSurrogate(u))
            text.append(static_cast<wchar_t>(u));
    }
    return text;
}

bool SameUnits(const DWString& a, const DWString& b)
{
    if (a.length() != b.length())
        return false;
    for (ptrdiff_t i = 0; i < a.length(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

DWString Joined(const DWString& a, const DWString& b)
{
    DWString text(a);
    text.append(b.str(), b.length());
    return text;
}

int Fail(DString& report, const char* message)
{
    report << message;
    return -1;
}

// UTF-16 -> UTF-8 -> UTF-16 gives the text back, and its UTF-8 form again the same bytes.
int TestRoundTrip(DString& report)
{
    const DWString text = Units(kFirstUnit, kLastUnit);
    DString utf8;
    utf8.assignWide(text.str(), text.length());
    DWString back;
    back.assignUtf8(utf8.str(), utf8.length());
    if (!SameUnits(back, text))
        return Fail(report, "Encode/Decode failed\r\n");
    DString again;
    again.assignWide(back.str(), back.length());
    if (again.length() != utf8.length() || std::memcmp(again.str(), utf8.str(), utf8.length()) != 0)
        return Fail(report, "Encode/Decode failed(2)\r\n");
    return 0;
}

// UTF-16 appended to a UTF-8 string converts back to both parts.
int TestAppendToUtf8(DString& report)
{
    const DWString a = Units(kFirstUnit, kFirstAbove10Bits - 1);
    const DWString b = Units(kFirstUnit, kLastUnit);
    DString utf8;
    utf8.assignWide(a.str(), a.length());
    utf8.appendWide(b.str(), b.length());
    DWString back;
    back.assignUtf8(utf8.str(), utf8.length());
    if (!SameUnits(back, Joined(a, b)))
        return Fail(report, "UTF8 encode with append failed\r\n");
    return 0;
}

// Two UTF-8 texts appended to a UTF-16 string give both parts.
int TestAppendToUtf16(DString& report)
{
    const DWString a = Units(kFirstUnit, kFirstAbove10Bits - 1);
    const DWString b = Units(kFirstAbove10Bits, kLastUnit);
    DString utf8A;
    utf8A.assignWide(a.str(), a.length());
    DString utf8B;
    utf8B.assignWide(b.str(), b.length());
    DWString text;
    AppendUtf8(text, utf8A.str(), utf8A.length());
    AppendUtf8(text, utf8B.str(), utf8B.length());
    if (!SameUnits(text, Joined(a, b)))
        return Fail(report, "UTF8 encode with append failed\r\n");
    return 0;
}

} // namespace

int TestUtf8Codec(DString& report)
{
    if (TestRoundTrip(report) != 0 || TestAppendToUtf8(report) != 0 ||
        TestAppendToUtf16(report) != 0)
        return -1;
    return 0;
}
