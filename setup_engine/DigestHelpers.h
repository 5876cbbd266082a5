#pragma once
// The family's hash holder and digest helpers: MD5, SHA-256, SHA-384 and SHA-512 through one
// thin owner of a hash object, so callers never use the hash classes directly.

#include "DString.h"
#include "Types.h"

#include <cstddef>
#include <memory>

namespace CryptoPP {
class HashTransformation;
}

class DWString;

// Digest sizes in bytes.
const size_t kMd5DigestSize = 16;
const size_t kSha256DigestSize = 32;
const size_t kSha384DigestSize = 48;
const size_t kSha512DigestSize = 64;

// Owns one hash object, created with the holder in its initial state and deleted with it.
class CHashHolder {
public:
    static CHashHolder createMd5();
    static CHashHolder createSha256();
    static CHashHolder createSha384();
    static CHashHolder createSha512();

    CHashHolder(CHashHolder&& other) noexcept;
    CHashHolder& operator=(CHashHolder&& other) noexcept;
    ~CHashHolder();

    size_t digestSize() const;
    void update(const void* data, size_t length);
    // Writes the full digest and resets the hash for a new message.
    void finish(uint8* digest);
    // Drops the bytes fed so far.
    void restart();
    // restart, update with the whole buffer, finish.
    void digest(const void* data, size_t length, uint8* digest);

private:
    explicit CHashHolder(CryptoPP::HashTransformation* hash);
    std::unique_ptr<CryptoPP::HashTransformation> hash_;
};

// restart and finish of CHashHolder for a hash object used without a holder.
void RestartHash(CryptoPP::HashTransformation& hash);
void FinishHash(CryptoPP::HashTransformation& hash, uint8* digest);

// One-call digests into a buffer of the algorithm's digest size.
void ComputeSha256(const void* data, size_t length, uint8* digest);
void ComputeSha384(const void* data, size_t length, uint8* digest);
void ComputeSha512(const void* data, size_t length, uint8* digest);

// out = exactly the raw digest bytes (not hexadecimal); always true.
bool DigestMd5(const void* data, size_t length, DString& out);
bool DigestSha256(const void* data, size_t length, DString& out);
bool DigestSha384(const void* data, size_t length, DString& out);
bool DigestSha512(const void* data, size_t length, DString& out);

// Digest types: 1 SHA-512, 2 SHA-384, 3 SHA-256, 4 MD5. false (out unchanged) for any other type.
bool DigestByType(const void* data, size_t length, DString& out, int type);

// Zero bytes over the buffer, in writes the compiler does not drop as dead stores.
void ZeroBuffer(void* buffer, size_t length);
// The same over a string's whole block (text and room), which is then empty.
void ZeroBuffer(DString& text);
void ZeroBuffer(DWString& text);
