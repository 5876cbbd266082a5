// Percent decoding of outside text, and percent encoding read back by the decoder.
//
// Input: any text.
// Properties: decoding never lengthens a text; both encoders write only the bytes they promise,
// and decoding their output gives the text back.
#include "FuzzCheck.h"
#include "DString.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

bool IsLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Every byte outside kept is written as '%' and two lower-case hexadecimal digits.
void CheckEncoded(const std::string& text, const DString& encoded, const char* kept, bool keepHighBytes)
{
    const std::string out = encoded.str();
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c == '%') {
            FUZZ_CHECK(i + 2 < out.size() && IsLowerHex(out[i + 1]) && IsLowerHex(out[i + 2]), out);
            i += 2;
            continue;
        }
        FUZZ_CHECK(std::isalnum(c) || (c != 0 && std::strchr(kept, c)) || (keepHighBytes && c >= 0x80), out);
    }
    DString decoded;
    decoded.assignUrlDecoded(encoded.str(), encoded.length());
    FUZZ_CHECK(text == decoded.str(), text + " -> " + out + " -> " + decoded.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = InputText(data, size);

    DString decoded;
    decoded.assignUrlDecoded(text.c_str(), static_cast<int64>(text.size()));
    FUZZ_CHECK(decoded.length() <= static_cast<int64>(text.size()), text);
    DString inPlace(text.c_str());
    inPlace.urlDecode();
    FUZZ_CHECK(inPlace.length() <= static_cast<int64>(text.size()), text);
    DString urlText(text.c_str());
    urlText.decodeUrlText();

    DString percent;
    percent.appendPercentEncoded(text.c_str());
    CheckEncoded(text, percent, "", false);
    DString url;
    url.appendUrlEncoded(text.c_str());
    CheckEncoded(text, url, "/\\:.-_?&=", true);
    return 0;
}
