#!/usr/bin/env python3
"""Checks the XML reader's tables of cases against a conforming parser (expat).

check_xml_verdicts.py XmlReaderTests.cpp

Reads the documents of the tables XmlReaderEntries.WellFormedDocuments (each must be accepted)
and XmlReaderErrors.MalformedDocumentsFail (each must be refused) from the test source and
parses each with expat. A document where the reader is knowingly stricter than XML is listed in
STRICTER below with the reason. Prints one line per disagreement and exits 1 when there is any.
"""

import re
import sys
import xml.parsers.expat

# Refused by the reader although XML allows them.
STRICTER = {
    b"<?xml version='1.0' encoding='windows-1252'?><A/>": "only UTF-8, US-ASCII, ISO-8859-1 and UTF-16 are read",
    b"<\0A\0/\0>\0": "UTF-16 is read only with its byte-order mark",
}

TOKEN = re.compile(r'''
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<word>[A-Za-z_][A-Za-z0-9_:]*)
  | (?P<number>[0-9][0-9A-Za-z.]*)
  | (?P<space>\s+)
  | (?P<other>.)
''', re.S | re.X)

ESCAPES = {"n": 10, "r": 13, "t": 9, "0": 0, "\\": 92, '"': 34, "'": 39, "?": 63, "a": 7, "b": 8,
           "f": 12, "v": 11}


def literal_bytes(token):
    """The bytes of a C++ narrow string literal (source text is UTF-8)."""
    out = bytearray()
    body = token[1:-1]
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(ESCAPES[e])
            i += 2
    return bytes(out)


def tokens(source):
    """The tokens of the C++ source; adjacent string literals joined into one bytes value."""
    out = []
    for m in TOKEN.finditer(source):
        kind = m.lastgroup
        if kind in ("comment", "space"):
            continue
        if kind == "string":
            value = literal_bytes(m.group(0))
            if out and isinstance(out[-1], bytes):
                out[-1] += value
            else:
                out.append(value)
        else:
            out.append(m.group(0))
    return out


def table_rows(toks, test_name):
    """The rows of the first "cases = {...}" table after the test's name: each a list of its
    top-level fields, each field a list of tokens."""
    start = next(i for i in range(len(toks)) if toks[i] == test_name)
    start = next(i for i in range(start, len(toks) - 2) if toks[i] == "cases" and toks[i + 1] == "=")
    i = start + 3  # past "cases", "=", "{"
    rows = []
    while toks[i] != "}":
        assert toks[i] == "{", toks[i]
        depth, fields, field = 0, [], []
        i += 1
        while depth > 0 or toks[i] != "}":
            t = toks[i]
            if t in ("{", "("):
                depth += 1
            elif t in ("}", ")"):
                depth -= 1
            if t == "," and depth == 0:
                fields.append(field)
                field = []
            else:
                field.append(t)
            i += 1
        fields.append(field)
        rows.append(fields)
        i += 1
        if toks[i] == ",":
            i += 1
    return rows


def document(field):
    """A row's document: a string literal, or std::string(literal, length)."""
    if len(field) == 1:
        return field[0]
    # std :: string ( literal , length )
    literal = next(t for t in field if isinstance(t, bytes))
    length = int(field[field.index(",") + 1])
    return (literal + b"\0" * length)[:length]


def expat_accepts(doc):
    parser = xml.parsers.expat.ParserCreate()
    try:
        parser.Parse(doc, True)
        return True, ""
    except xml.parsers.expat.ExpatError as e:
        return False, str(e)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        toks = tokens(f.read())
    faults = []
    checked = 0
    listed = set(STRICTER)
    for test, field, accepted in (("WellFormedDocuments", 1, True), ("MalformedDocumentsFail", 0, False)):
        for row in table_rows(toks, test):
            doc = document(row[field])
            verdict, reason = expat_accepts(doc)
            checked += 1
            if doc in STRICTER:
                listed.discard(doc)
                if accepted or not verdict:
                    faults.append(f"{test}: {doc!r} is listed as stricter than XML, expat: {reason or 'accepted'}")
                continue
            if verdict != accepted:
                faults.append(f"{test}: {doc!r}: expat {'accepts' if verdict else 'refuses'} it ({reason or 'no error'})")
    faults += [f"{doc!r} is listed as stricter than XML but is in no table" for doc in sorted(listed)]
    for fault in faults:
        print(fault)
    print(f"{checked} documents checked, {len(faults)} disagreements")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
