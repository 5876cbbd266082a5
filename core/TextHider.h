#pragma once
// CTextHider: turns a value into a form that cannot be read at a glance and back again. A hidden
// value is "?" followed by the scrambled bytes in lower-case hexadecimal ("\r\n" after every 32
// bytes). The scrambling is a fixed-key XOR: obfuscation for values the XML writer writes in
// hidden form, not secrecy. Use it only for those values.

class DString;

class CTextHider {
public:
    constexpr CTextHider() = default;
    virtual ~CTextHider();

    // Replaces text by its hidden form.
    virtual void hide(DString& text) const;
    // A text that begins with "?" is replaced by the value it hides (white space between the hex
    // pairs skipped); any other text stays unchanged.
    virtual void unhide(DString& text) const;

    // Appends input XOR the key (byte by byte, by length: NULs included) to output. Applying it
    // twice restores the input.
    static void scramble(const DString& input, DString& output);
};

// The library's single text hider, which the XML reader and writer point to.
CTextHider* LibraryTextHider();
