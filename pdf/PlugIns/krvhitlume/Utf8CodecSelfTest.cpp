// The UTF-8 codec's self-test, on the core's conversions and AppendUtf8 or on a codec given.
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
int TestRoundTrip(DString& report, const Utf8Codec& codec)
{
    const DWString text = Units(kFirstUnit, kLastUnit);
    DString utf8;
    codec.assignUtf8(utf8, text);
    DWString back;
    codec.assignUtf16(back, utf8);
    if (!SameUnits(back, text))
        return Fail(report, "Encode/Decode failed\r\n");
    DString again;
    codec.assignUtf8(again, back);
    if (again.length() != utf8.length() || std::memcmp(again.str(), utf8.str(), utf8.length()) != 0)
        return Fail(report, "Encode/Decode failed(2)\r\n");
    return 0;
}

// UTF-16 appended to a UTF-8 string converts back to both parts.
int TestAppendToUtf8(DString& report, const Utf8Codec& codec)
{
    const DWString a = Units(kFirstUnit, kFirstAbove10Bits - 1);
    const DWString b = Units(kFirstUnit, kLastUnit);
    DString utf8;
    codec.assignUtf8(utf8, a);
    codec.appendUtf8(utf8, b);
    DWString back;
    codec.assignUtf16(back, utf8);
    if (!SameUnits(back, Joined(a, b)))
        return Fail(report, "UTF8 encode with append failed\r\n");
    return 0;
}

// Two UTF-8 texts appended to a UTF-16 string give both parts.
int TestAppendToUtf16(DString& report, const Utf8Codec& codec)
{
    const DWString a = Units(kFirstUnit, kFirstAbove10Bits - 1);
    const DWString b = Units(kFirstAbove10Bits, kLastUnit);
    DString utf8A;
    codec.assignUtf8(utf8A, a);
    DString utf8B;
    codec.assignUtf8(utf8B, b);
    DWString text;
    codec.appendUtf16(text, utf8A);
    codec.appendUtf16(text, utf8B);
    if (!SameUnits(text, Joined(a, b)))
        return Fail(report, "UTF8 encode with append failed\r\n");
    return 0;
}

void LibraryAssignUtf8(DString& out, const DWString& text)
{
    out.assignWide(text.str(), text.length());
}

void LibraryAppendUtf8(DString& out, const DWString& text)
{
    out.appendWide(text.str(), text.length());
}

void LibraryAssignUtf16(DWString& out, const DString& text)
{
    out.assignUtf8(text.str(), text.length());
}

void LibraryAppendUtf16(DWString& out, const DString& text)
{
    AppendUtf8(out, text.str(), text.length());
}

} // namespace

const Utf8Codec& LibraryUtf8Codec()
{
    static const Utf8Codec codec = {LibraryAssignUtf8, LibraryAppendUtf8, LibraryAssignUtf16, LibraryAppendUtf16};
    return codec;
}

int TestUtf8Codec(DString& report)
{
    return TestUtf8Codec(report, LibraryUtf8Codec());
}

int TestUtf8Codec(DString& report, const Utf8Codec& codec)
{
    if (TestRoundTrip(report, codec) != 0 || TestAppendToUtf8(report, codec) != 0 ||
        TestAppendToUtf16(report, codec) != 0)
        return -1;
    return 0;
}
