#pragma once
// DStringField: a text with two numbers kept beside it; the destructor zeroes the numbers.

#include "DString.h"
#include "Types.h"

struct DStringField {
    DString text;
    int64 first = 0;
    int64 second = 0;
    ~DStringField()
    {
        first = 0;
        second = 0;
    }
};
