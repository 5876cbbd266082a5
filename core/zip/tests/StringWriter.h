#pragma once
// A CWriter that collects every byte handed on in a string, for tests of record writers.

#include "Writer.h"

#include <string>

class StringWriter : public CWriter {
public:
    int writeBytes(const void* data, int32 length) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<size_t>(length));
        return length;
    }
    std::string bytes;
};
