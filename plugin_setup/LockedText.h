#pragma once
// CLockedText: a text that two threads share; every access takes the text's own critical section
// for one copy or append.

#include "DString.h"

#include <windows.h>

class CLockedText {
public:
    CLockedText();
    ~CLockedText();
    CLockedText(const CLockedText&) = delete;
    CLockedText& operator=(const CLockedText&) = delete;

    void clear();
    DString get() const;
    void set(const char* text);
    // text, then CR LF.
    void appendLine(const char* text);

private:
    mutable CRITICAL_SECTION lock_;
    DString text_;
};
