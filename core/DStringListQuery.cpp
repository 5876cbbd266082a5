// URL query texts and the name/value pairs of a DStringList.
#include "DStringList.h"

#include "NumberFormat.h"
#include "TextCompare.h"

#include <cstring>

namespace {

void AppendPair(DStringList& list, DString& name, DString& value)
{
    if (name.isEmpty())
        return;
    list.append(name.str(), name.length());
    if (value.isEmpty())
        list.append(" ", 1);
    else
        list.append(value.str(), value.length());
    name.clear();
    value.clear();
}

} // namespace

// Nothing is cleared for a null or blank query, so the list keeps its old items; any other query
// replaces them. Only the first '=' of a pair switches to the value, so "a=b=c" stores "a" and
// "b=c".
void DStringList::parseQuery(const char* query)
{
    if (!query || IsBlank(query))
        return;
    int64 end = static_cast<int64>(std::strlen(query));
    // Trailing white space and 0xFF bytes are cut, but the first character always stays, because
    // end never drops below 1.
    while (end > 1 && (IsWhiteSpace(query[end - 1]) || static_cast<unsigned char>(query[end - 1]) == 0xFF))
        --end;
    clear();
    DString name;
    DString value;
    DString* piece = &name;
    for (int64 i = 0; i < end; ++i) {
        const char c = query[i];
        if (c == '%') {
            // As many of the next two characters as are hexadecimal digits, never past the end.
            int byte = 0;
            int digits = 0;
            while (digits < 2 && i + 1 + digits < end && HexDigitValue(query[i + 1 + digits]) >= 0)
                byte = byte * 16 + HexDigitValue(query[i + 1 + digits++]);
            // With "%4" at the end one digit is read, giving byte 4. With "%zz" no digit is read,
            // so the '%' is kept and "zz" follows as plain text.
            if (digits == 0 || byte == 0) {
                piece->append('%'); // "%00" or a lone '%' stays as text: a NUL would cut the item
                continue;
            }
            piece->append(static_cast<char>(byte));
            i += digits;
        } else if (c == '+') {
            piece->append(' ');
        } else if (c == '=' && piece == &name) {
            // An empty name before '=' becomes one blank, so "=x" still stores a pair instead of
            // being dropped by AppendPair.
            if (name.isEmpty())
                name = " ";
            piece = &value;
        } else if (c == '&') {
            // A pair with an empty name is dropped, so "&&" or a trailing '&' adds nothing. An
            // empty value is stored as one blank, which keeps names and values alternating.
            AppendPair(*this, name, value);
            piece = &name;
        } else {
            piece->append(c);
        }
    }
    AppendPair(*this, name, value);
}

void DStringList::toQuery(DString& out) const
{
    // Items are read two at a time. A last name without a value item still gets its '=', so a
    // three-item list gives "a=b&c=".
    for (int i = 0; i < count(); i += 2) {
        if (i > 0)
            out.append('&');
        out.appendPercentEncoded(item(i));
        out.append('=');
        if (i + 1 < count())
            out.appendPercentEncoded(item(i + 1));
    }
}
