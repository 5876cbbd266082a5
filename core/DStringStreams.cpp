// DString and DWString on the standard library's streams.
#include "DString.h"

#include "DWString.h"
#include "TextCompare.h"

#include <cstring>
#include <istream>
#include <ostream>

// Returns -1 only when the up-front reservation of maxLength + 1 bytes fails, and 0 otherwise,
// even when the stream yields nothing. Bytes are taken raw from the stream buffer with no
// formatting and no skipping of white space. Reading stops after maxLength bytes or at end of
// input, and end of input sets eofbit.
int32 DString::readStream(std::istream& in, int maxLength)
{
    if (maxLength > 0 && !tryReserve(static_cast<int64>(maxLength) + 1))
        return -1;
    clear();
    // Passing true as the second argument keeps leading white space. A failed sentry leaves the
    // text empty, and the result is still 0.
    std::istream::sentry ready(in, true);
    if (!ready)
        return 0;
    std::streambuf* source = in.rdbuf();
    for (;;) {
        // A maxLength of 0 or less means there is no limit.
        if (maxLength > 0 && length_ >= maxLength)
            break;
        const int c = source->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios_base::eofbit);
            break;
        }
        // append doubles the room whenever the text fills it.
        append(static_cast<char>(c));
    }
    int64 n = length_;
    // Trailing zero bytes are not kept, so "ab\0\0" gives length 2.
    while (n > 0 && buffer_.data()[n - 1] == 0)
        --n;
    setLength(n);
    return 0;
}

// Reads into the current block and never grows it. getline stores at most room - 1 characters, so
// with room 127 a longer line keeps its first 126 and the stream gets failbit. Trailing white
// space is then dropped.
void DString::readLine(std::istream& in)
{
    char* block = buffer_.data();
    const int64 room = maxLength();
    if (!block || room <= 0) {
        length_ = 0;
        return;
    }
    // Zero-filling first means strlen finds the end even when getline stores nothing.
    std::memset(block, 0, static_cast<size_t>(room) + 1);
    in.getline(block, static_cast<std::streamsize>(room));
    int64 n = static_cast<int64>(std::strlen(block));
    while (n > 0 && IsWhiteSpace(block[n - 1]))
        --n;
    setLength(n);
}

std::istream& operator>>(std::istream& in, DString& text)
{
    // Reads one whole line, not one word as operator>> on strings does.
    text.clear();
    text.readLine(in);
    return in;
}

std::ostream& operator<<(std::ostream& out, const DString& text)
{
    return out << text.str();
}

std::ostream& operator<<(std::ostream& out, const DWString& text)
{
    // Two bytes per unit, low byte first, as a UTF-16LE file holds them (wchar_t is wider on
    // the host).
    for (ptrdiff_t i = 0; i < text.length(); ++i) {
        // The mask drops bits above 16 on a wider wchar_t, so unit 0x20AC is written as the bytes
        // AC 20.
        const unsigned unit = static_cast<unsigned>(text[i]) & 0xFFFF;
        const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        out.write(bytes, 2);
    }
    return out;
}
