/*
 * Non-Windows versions of the three calls, built on /dev/urandom, the C time functions and dladdr.
 */
#include "ModuleIdentity.h"

#include <dlfcn.h>

#include <cstdio>
#include <ctime>

bool AssignNewUuid(DString& text)
{
    unsigned char bytes[16];
    FILE* random = std::fopen("/dev/urandom", "rb");
    if (!random)
        return false;
    const size_t got = std::fread(bytes, 1, sizeof bytes, random);
    std::fclose(random);
    // A missing device or a short read returns false before text is touched, since text is
    // assigned only at the end.
    if (got != sizeof bytes)
        return false;
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char kHex[] = "0123456789abcdef";
    DString uuid;
    for (int i = 0; i < 16; ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, and each byte writes its high nibble first.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uuid.append('-');
        uuid.append(kHex[bytes[i] >> 4]);
        uuid.append(kHex[bytes[i] & 15]);
    }
    text = uuid;
    return true;
}

void AppendUtcTimestamp(DString& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    text.appendDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, '-');
    text.append('T');
    text.appendTime(utc.tm_hour, utc.tm_min, utc.tm_sec);
    text.append('Z');
}

bool AssignModulePath(DString& path, const void* address)
{
    path.clear();
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return false;
    path = info.dli_fname;
    return true;
}
