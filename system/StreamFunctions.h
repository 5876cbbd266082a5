#pragma once
// Whole streams into strings, and two small memory and formatting helpers.

#include "DStreamBase.h"
#include "DString.h"

#include <cstddef>

// out = the stream's bytes from its start, at most maxLength when maxLength >= 0. -1 (out
// unchanged) for 1 GiB or more, or when out cannot hold them; -1 (out empty) when the read falls
// short.
int32 ReadStreamToString(DStreamBase& stream, DString& out, int64 maxLength);
void ClearBytes(void* data, size_t size);
// At most count characters (and room for the NUL within size) of the formatted text, always
// terminated; -1 on an error or a cut text, else the characters written.
int32 SafeSprintf(char* buffer, size_t size, size_t count, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
