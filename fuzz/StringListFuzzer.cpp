// The string lists' text forms: splitting outside text (tokens, quoted tokens, lines), and the
// quoted join read back by the quoted split.
//
// Input: a separator byte, a quote byte, then items separated by byte 0x01.
// Property: join with a separator and a quote, then appendQuotedTokens with the same separator
// and quote gives the items back.
#include "FuzzCheck.h"
#include "DStringList.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const char quote = static_cast<char>(data[1]);
    const std::string text = InputText(data + 2, size - 2);

    // Splitting the raw text in every way the system does.
    const char delimiters[] = {separator, 0};
    DStringList split;
    split.appendTokens(text.c_str(), delimiters, true);
    split.appendTokens(text.c_str(), "\r\n", false);
    split.appendQuotedTokens(text.c_str(), delimiters, quote, true);
    split.appendQuotedTokens(text.c_str(), " ,", '"', false);
    split.setLines(DString(text.c_str()), true);

    // The round trip, for a separator and a quote that can be told apart.
    if (separator == 0 || quote == 0 || separator == quote || separator == 1 || quote == 1)
        return 0;
    DStringList items;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\x01', start);
        items.append(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    DString joined;
    items.join(joined, separator, quote);
    DStringList back;
    back.appendQuotedTokens(joined.str(), delimiters, quote, true);
    std::string what = "joined: " + std::string(joined.str());
    FUZZ_CHECK(back.count() == items.count(), what);
    for (int i = 0; i < items.count(); ++i)
        FUZZ_CHECK(std::string(back.item(i)) == items.item(i), what + " item " + std::to_string(i));
    return 0;
}
