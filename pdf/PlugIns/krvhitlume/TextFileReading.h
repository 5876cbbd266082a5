#pragma once
// Text files read into UTF-16 strings.

#include "DWString.h"
#include "Types.h"

// text = the UTF-16 form of the file: UTF-8 with or without its byte-order mark, or UTF-16LE
// with its mark (the mark is not kept). Invalid UTF-8 becomes U+FFFD. 0, or -1 with text empty
// when the file cannot be read.
int32 ReadTextFile(const char* fileName, DWString& text);
