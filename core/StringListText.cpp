// The text forms of DStringList and DWStringList: splitting texts into items (tokens, quoted
// tokens, lines) and joining items into texts. One implementation serves both lists.
#include "DStringList.h"
#include "DWStringList.h"

#include "TextCompare.h"

#include <string>

namespace {

// The work string that collects a piece.
template <typename Char>
struct PieceOf;
template <>
struct PieceOf<char> {
    typedef DString type;
};
template <>
struct PieceOf<wchar_t> {
    typedef DWString type;
};

// c occurs in the NUL-terminated set (a null set holds nothing).
template <typename Char>
bool InSet(const Char* set, Char c)
{
    if (!set || c == 0)
        return false;
    for (; *set; ++set) {
        if (*set == c)
            return true;
    }
    return false;
}

template <typename Char>
bool HasNonWhite(const Char* text, int64 length)
{
    for (int64 i = 0; i < length; ++i) {
        if (!IsWhiteSpace(text[i]))
            return true;
    }
    return false;
}

template <typename Char>
bool PieceHasNonWhite(const typename PieceOf<Char>::type& piece)
{
    return HasNonWhite(piece.str(), static_cast<int64>(piece.length()));
}

// Splitting at delimiters. A blank piece that is not stored stays at the front of the next one
// (without the delimiter). Each unit is looked at once: whether the piece holds a character other
// than white space is kept up to date as its units go by, never found by scanning it again.
template <typename Char, typename IsDelimiter>
void AppendTokens(MultiStringList<Char>& list, const Char* text, IsDelimiter isDelimiter, bool keepBlank)
{
    if (!text)
        return;
    typename PieceOf<Char>::type piece;
    bool pieceHasNonWhite = false;
    int64 start = 0, i = 0;
    for (; text[i] != 0; ++i) {
        if (!isDelimiter(text[i])) {
            pieceHasNonWhite = pieceHasNonWhite || !IsWhiteSpace(text[i]);
            continue;
        }
        piece.append(text + start, i - start);
        start = i + 1;
        if (keepBlank || pieceHasNonWhite) {
            list.append(piece.str(), piece.length());
            piece.clear();
            pieceHasNonWhite = false;
        }
    }
    if (pieceHasNonWhite) {
        piece.append(text + start, i - start);
        list.append(piece.str(), piece.length());
    }
}

// Splitting with quotes. A quote character opens or closes a quoted stretch, in which
// delimiters are text; two quote characters in a row stand for one quote character. At the start
// of a piece a run of n quotes reads as a quoted field: n odd opens the stretch after (n - 1) / 2
// quotes; n even before a delimiter or the end is a closed field of (n - 2) / 2 quotes (two
// quotes: an empty field); n even before other text is n / 2 quotes of plain text. So an item
// enclosed in quotes with its own quotes doubled reads back as itself.
//
// A piece is stored at a delimiter outside quotes when it is not empty or was quoted; with
// keepEmpty a delimiter other than the blank also stores an empty piece. At the end the piece is
// stored when it was quoted or is not blank. When the quote is itself a delimiter, a quote after
// a non-empty piece also stores it.
template <typename Char>
void AppendQuotedTokens(MultiStringList<Char>& list, const Char* text, const Char* delimiters, Char quote,
                        bool keepEmpty)
{
    if (!text)
        return;
    typename PieceOf<Char>::type piece;
    bool quoted = false, inQuotes = false, pieceStart = true;
    auto store = [&]() {
        list.append(piece.str(), piece.length());
        piece.clear();
        quoted = false;
    };
    auto addQuotes = [&](int64 n) {
        for (int64 k = 0; k < n; ++k)
            piece.append(quote);
    };
    const bool quoteIsDelimiter = InSet(delimiters, quote);
    for (int64 i = 0; text[i] != 0;) {
        const Char c = text[i];
        if (quote != 0 && c == quote && pieceStart && !inQuotes) {
            int64 run = 0;
            while (text[i + run] == quote)
                ++run;
            const Char next = text[i + run];
            if (run % 2 == 1) {
                addQuotes((run - 1) / 2);
                inQuotes = quoted = true;
            } else if (next == 0 || InSet(delimiters, next)) {
                addQuotes((run - 2) / 2);
                quoted = true;
            } else {
                addQuotes(run / 2);
            }
            i += run;
            pieceStart = false;
            continue;
        }
        pieceStart = false;
        if (quote != 0 && c == quote) {
            if (text[i + 1] == quote) {
                piece.append(quote);
                i += 2;
                continue;
            }
            const bool opening = !inQuotes;
            if (quoteIsDelimiter && !piece.isEmpty())
                store();
            inQuotes = opening;
            quoted = quoted || opening;
            ++i;
            continue;
        }
        if (!inQuotes && InSet(delimiters, c)) {
            if (!piece.isEmpty() || quoted || (keepEmpty && c != ' '))
                store();
            pieceStart = true;
            ++i;
            continue;
        }
        piece.append(c);
        ++i;
    }
    if (quoted || PieceHasNonWhite<Char>(piece))
        store();
}

// Appends the items with separator between them. With quote, an item is enclosed in quotes
// when quoteAll is set, or when it holds the separator's first unit, the quote, or only white
// space; quotes inside an enclosed item are written as replacement, or doubled when it is 0.
template <typename Char, typename Out>
void JoinItems(const MultiStringList<Char>& list, Out& out, const Char* separator, Char quote,
               Char replacement, bool quoteAll)
{
    const int64 separatorLength = static_cast<int64>(std::char_traits<Char>::length(separator));
    for (int32 i = 0; i < list.count(); ++i) {
        if (i > 0 && separatorLength > 0)
            out.append(separator, separatorLength);
        const Char* item = list.item(i);
        const int64 n = static_cast<int64>(std::char_traits<Char>::length(item));
        const bool enclose = quote != 0 && (quoteAll || std::char_traits<Char>::find(item, n, quote) ||
                                            std::char_traits<Char>::find(item, n, separator[0]) ||
                                            !HasNonWhite(item, n));
        if (!enclose) {
            out.append(item, n);
            continue;
        }
        out.append(quote);
        for (int64 k = 0; k < n; ++k) {
            if (item[k] != quote)
                out.append(item[k]);
            else if (replacement != 0)
                out.append(replacement);
            else {
                out.append(quote);
                out.append(quote);
            }
        }
        out.append(quote);
    }
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r' || c == 0;
}

} // namespace

// ---- DStringList ----

void DStringList::appendTokens(const char* text, const char* delimiters, bool keepBlank)
{
    AppendTokens<char>(*this, text, [delimiters](char c) { return InSet(delimiters, c); }, keepBlank);
}

void DStringList::appendTokens(const char* text, char delimiter, bool keepBlank)
{
    AppendTokens<char>(*this, text, [delimiter](char c) { return c == delimiter; }, keepBlank);
}

void DStringList::appendQuotedTokens(const char* text, const char* delimiters, char quote, bool keepEmpty)
{
    AppendQuotedTokens<char>(*this, text, delimiters, quote, keepEmpty);
}

void DStringList::join(DString& out, char separator, char quote) const
{
    const char sep[2] = {separator != 0 ? separator : ' ', 0};
    JoinItems<char>(*this, out, sep, quote, 0, false);
}

void DStringList::joinQuoted(DString& out, const char* separator, char quote, char quoteReplacement) const
{
    JoinItems<char>(*this, out, separator ? separator : ", ", quote, quoteReplacement, true);
}

void DStringList::setLines(const DString& text, bool keepBlank)
{
    clear();
    const char* p = text.str();
    const int64 n = text.length();
    int64 start = 0;
    bool endsWithBreak = false;
    for (int64 i = 0; i < n; ++i) {
        const char c = p[i];
        endsWithBreak = IsLineBreak(c);
        if (!endsWithBreak)
            continue;
        if (keepBlank || HasNonWhite(p + start, i - start))
            append(p + start, static_cast<ptrdiff_t>(i - start));
        // Two different break characters make one break (CR LF, LF CR, CR NUL, ...).
        if (i + 1 < n && IsLineBreak(p[i + 1]) && p[i + 1] != c)
            ++i;
        start = i + 1;
    }
    // A break at the end opens no further line; an empty text is one empty line.
    if (!endsWithBreak && (keepBlank || HasNonWhite(p + start, n - start)))
        append(p + start, static_cast<ptrdiff_t>(n - start));
}

void DStringList::dumpPairs(DString& out) const
{
    for (int32 i = 0; i < count(); i += 2) {
        out.append("    ");
        out.append(item(i));
        out.append(": ");
        out.append(i + 1 < count() ? item(i + 1) : "<null>");
        out.append('\n');
    }
}

// ---- DWStringList ----

void DWStringList::appendTokens(const wchar_t* text, const wchar_t* delimiters, bool keepBlank)
{
    AppendTokens<wchar_t>(*this, text, [delimiters](wchar_t c) { return InSet(delimiters, c); }, keepBlank);
}

void DWStringList::appendTokens(const wchar_t* text, wchar_t delimiter, bool keepBlank)
{
    AppendTokens<wchar_t>(*this, text, [delimiter](wchar_t c) { return c == delimiter; }, keepBlank);
}

void DWStringList::appendQuotedTokens(const wchar_t* text, const wchar_t* delimiters, wchar_t quote,
                                      bool keepEmpty)
{
    AppendQuotedTokens<wchar_t>(*this, text, delimiters, quote, keepEmpty);
}

void DWStringList::join(DWString& out, wchar_t separator, wchar_t quote) const
{
    const wchar_t sep[2] = {separator != 0 ? separator : L' ', 0};
    JoinItems<wchar_t>(*this, out, sep, quote, 0, false);
}

void DWStringList::joinQuoted(DWString& out, const wchar_t* separator, wchar_t quote) const
{
    JoinItems<wchar_t>(*this, out, separator ? separator : L", ", quote, 0, true);
}
