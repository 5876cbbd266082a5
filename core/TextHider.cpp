/*
 * Holds the library's one shared hider and implements hiding as a byte-wise XOR with a fixed key,
 * written as hex behind a leading '?'. Since XOR with the same key stream undoes itself, unhide
 * decodes the hex and runs the same scramble again.
 */
#include "TextHider.h"

#include "DString.h"

#include <cstring>

namespace {

// The one key of every program of the system: 15 ASCII letters.
const char kHiderKey[] = "KrvLumivexHider";

CTextHider gLibraryTextHider;

} // namespace

CTextHider* LibraryTextHider()
{
    return &gLibraryTextHider;
}

CTextHider::~CTextHider() = default;

void CTextHider::scramble(const DString& input, DString& output)
{
    const size_t keyLength = std::strlen(kHiderKey);
    const char* in = input.str();
    const int64 n = input.length();
    char chunk[256];
    int used = 0;
    for (int64 j = 0; j < n; ++j) {
        if (used == static_cast<int>(sizeof chunk)) {
            output.append(chunk, used);
            used = 0;
        }
        // The key restarts at its first byte on every call, so a given value always scrambles the
        // same way.
        chunk[used++] = static_cast<char>(in[j] ^ kHiderKey[static_cast<size_t>(j) % keyLength]);
    }
    if (used > 0)
        output.append(chunk, used);
}

void CTextHider::hide(DString& text) const
{
    DString scrambled;
    scramble(text, scrambled);
    text.clear();
    text.append('?');
    text.appendHexDump(scrambled.str(), scrambled.length());
}

void CTextHider::unhide(DString& text) const
{
    if (text.isEmpty() || text[0] != '?')
        return;
    DString bytes;
    // This reads from text's own buffer, so it must happen before text is cleared.
    bytes.assignHexDecoded(text.str() + 1);
    text.clear();
    scramble(bytes, text);
}
