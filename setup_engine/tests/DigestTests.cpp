/*
 * Checks the digest helpers against published test values. MD5 is computed through DigestMd5 and
 * through CHashHolder, both in one call and byte by byte. SHA-256, SHA-384 and SHA-512 are
 * computed through DigestByType and the Compute functions. Restart and finish are tried on a
 * Crypto++ hash with and without the holder, and ZeroBuffer on raw bytes and on strings. Every
 * digest is compared as the lower-case hex text that Hex builds.
 */
#include "DigestHelpers.h"

#include "DWString.h"

#include <cryptopp/sha.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Lower-case hexadecimal in one line (the dump breaks lines after 32 bytes).
std::string Hex(const void* data, size_t length)
{
    DString text;
    text.appendHexDump(data, static_cast<int64>(length));
    // Removing both CR and LF works whichever line end the dump uses.
    text.removeChar('\r');
    text.removeChar('\n');
    return text.str();
}

std::string Hex(const DString& raw) { return Hex(raw.str(), static_cast<size_t>(raw.length())); }

struct Vector {
    const char* text;
    const char* md5;
};

// RFC 1321, appendix A.5.
const Vector kMd5Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

const char kSha256Abc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const char kSha384Abc[] =
    "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7";
const char kSha512Abc[] = "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
                          "454d4423643ce80e2a9ac94fa54ca49f";

TEST(Md5, MatchesTheReferenceVectorsThroughEveryForm)
{
    for (const Vector& v : kMd5Vectors) {
        SCOPED_TRACE(v.text);
        const size_t n = strlen(v.text);
        DString raw;
        EXPECT_TRUE(DigestMd5(v.text, n, raw));
        EXPECT_EQ(16, raw.length());
        EXPECT_EQ(v.md5, Hex(raw));

        uint8 digest[kMd5DigestSize];
        CHashHolder holder = CHashHolder::createMd5();
        // digest() hashes the whole text in one call and leaves the holder ready for a new
        // message, which the byte-by-byte run below relies on.
        holder.digest(v.text, n, digest);
        EXPECT_EQ(v.md5, Hex(digest, sizeof digest));

        // Fed byte by byte, the same digest.
        for (size_t i = 0; i < n; ++i)
            holder.update(v.text + i, 1);
        holder.finish(digest);
        EXPECT_EQ(v.md5, Hex(digest, sizeof digest));
    }
}

TEST(Sha, AbcGivesTheStandardDigests)
{
    struct Case {
        int type;
        size_t size;
        const char* hex;
        void (*compute)(const void*, size_t, uint8*);
    };
    // DigestByType numbers the algorithms 3 for SHA-256, 2 for SHA-384 and 1 for SHA-512, and 4
    // for MD5 in the next test.
    const Case cases[] = {
        {3, kSha256DigestSize, kSha256Abc, ComputeSha256},
        {2, kSha384DigestSize, kSha384Abc, ComputeSha384},
        {1, kSha512DigestSize, kSha512Abc, ComputeSha512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DString raw;
        EXPECT_TRUE(DigestByType("abc", 3, raw, c.type));
        EXPECT_EQ(c.hex, Hex(raw));
        // 64 bytes hold the largest digest; only c.size of them are compared.
        uint8 digest[64];
        c.compute("abc", 3, digest);
        EXPECT_EQ(c.hex, Hex(digest, c.size));
    }
    DString raw;
    DigestSha256("abc", 3, raw);
    EXPECT_EQ(kSha256Abc, Hex(raw));
}

TEST(DigestByType, UnknownTypesLeaveTheOutputUntouched)
{
    // 0, 5 and -1 lie outside 1 to 4, so the call returns false and out keeps its text.
    for (int type : {0, 5, -1}) {
        DString out("keep");
        EXPECT_FALSE(DigestByType("abc", 3, out, type));
        EXPECT_STREQ("keep", out.str());
    }
    DString md5;
    EXPECT_TRUE(DigestByType("abc", 3, md5, 4));
    EXPECT_EQ(kMd5Vectors[2].md5, Hex(md5));
}

TEST(DigestSha512, GrowsASmallStringToTheWholeDigest)
{
    // A string made with 16 bytes of room and holding shorter text is grown to hold all 64 digest
    // bytes, and the old text is replaced.
    DString out(static_cast<int64>(16));
    out = "old text";
    DigestSha512("abc", 3, out);
    EXPECT_EQ(64, out.length());
    EXPECT_EQ(kSha512Abc, Hex(out));
}

TEST(CHashHolder, DigestRestartsAndFinishResets)
{
    uint8 first[kSha256DigestSize];
    uint8 second[kSha256DigestSize];
    CHashHolder holder = CHashHolder::createSha256();
    EXPECT_EQ(kSha256DigestSize, holder.digestSize());
    holder.update("stale bytes", 11);
    // The stale bytes do not reach the digest, and a second digest gives the same result, so
    // digest() starts from a fresh state and leaves one behind.
    holder.digest("abc", 3, first);
    holder.digest("abc", 3, second);
    EXPECT_EQ(kSha256Abc, Hex(first, sizeof first));
    EXPECT_EQ(kSha256Abc, Hex(second, sizeof second));

    holder.update("ab", 2);
    // restart drops the two bytes already fed.
    holder.restart();
    holder.update("abc", 3);
    holder.finish(first);
    EXPECT_EQ(kSha256Abc, Hex(first, sizeof first));
}

TEST(HashWithoutHolder, RestartDropsBytesAndFinishResets)
{
    CryptoPP::SHA256 hash;
    uint8 digest[kSha256DigestSize];
    hash.Update(reinterpret_cast<const CryptoPP::byte*>("stale"), 5);
    // RestartHash drops "stale" from the bare Crypto++ object.
    RestartHash(hash);
    hash.Update(reinterpret_cast<const CryptoPP::byte*>("abc"), 3);
    FinishHash(hash, digest);
    EXPECT_EQ(kSha256Abc, Hex(digest, sizeof digest));
    // finish left the hash ready for a new message.
    hash.Update(reinterpret_cast<const CryptoPP::byte*>("abc"), 3);
    FinishHash(hash, digest);
    EXPECT_EQ(kSha256Abc, Hex(digest, sizeof digest));
}

TEST(ZeroBuffer, ClearsEveryByte)
{
    unsigned char bytes[7] = {1, 2, 3, 4, 5, 6, 7};
    // Only the first six bytes are cleared and the seventh stays 7, so exactly the given length is
    // honoured.
    ZeroBuffer(bytes, sizeof bytes - 1);
    for (size_t i = 0; i + 1 < sizeof bytes; ++i)
        EXPECT_EQ(0, bytes[i]);
    EXPECT_EQ(7, bytes[6]);
}

TEST(ZeroBuffer, ClearsAStringsWholeBlock)
{
    DString secret("password");
    secret.truncate(4); // bytes beyond the text are cleared too
    const char* block = secret.str();
    ZeroBuffer(secret);
    EXPECT_TRUE(secret.isEmpty());
    // The block is cleared in place, not replaced: the pointer is the same after the call.
    ASSERT_EQ(block, secret.str());
    for (int64 i = 0; i < secret.capacity(); ++i)
        ASSERT_EQ(0, block[i]) << i;

    DWString wide(L"password");
    wide.setLength(4);
    const wchar_t* units = wide.str();
    ZeroBuffer(wide);
    EXPECT_EQ(0, wide.length());
    // The wide string is checked up to maxLength inclusive, which covers the terminator's slot.
    for (ptrdiff_t i = 0; i <= wide.maxLength(); ++i)
        ASSERT_EQ(0, units[i]) << i;
}

} // namespace
