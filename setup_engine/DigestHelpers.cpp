// The hash holder over the hash classes, and the digest helpers built on it.
#include "DigestHelpers.h"

#include "DWString.h"

// This must be defined before md5.h so that the Weak namespace, which holds the MD5 class used
// below, is available.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <cstring>

namespace {

// Each call uses a fresh hash object. CalculateDigest feeds and finalises in one step. out is
// cleared only afterwards and then holds exactly DIGESTSIZE raw bytes, for example 32 for SHA-256.
template <class Hash>
bool DigestInto(const void* data, size_t length, DString& out)
{
    Hash hash;
    uint8 digest[Hash::DIGESTSIZE];
    hash.CalculateDigest(digest, static_cast<const CryptoPP::byte*>(data), length);
    out.clear();
    out.append(reinterpret_cast<const char*>(digest), Hash::DIGESTSIZE);
    return true;
}

} // namespace

CHashHolder::CHashHolder(CryptoPP::HashTransformation* hash) : hash_(hash) {}
// The moves transfer the owned hash, so a moved-from holder holds none and must not be used.
CHashHolder::CHashHolder(CHashHolder&& other) noexcept = default;
CHashHolder& CHashHolder::operator=(CHashHolder&& other) noexcept = default;
// This is defined here, where the hash classes are complete, because deleting through unique_ptr
// needs the full type that the header only forward-declares.
CHashHolder::~CHashHolder() = default;

// Each factory allocates the concrete class and hands ownership to the holder.
CHashHolder CHashHolder::createMd5() { return CHashHolder(new CryptoPP::Weak::MD5); }
CHashHolder CHashHolder::createSha256() { return CHashHolder(new CryptoPP::SHA256); }
CHashHolder CHashHolder::createSha384() { return CHashHolder(new CryptoPP::SHA384); }
CHashHolder CHashHolder::createSha512() { return CHashHolder(new CryptoPP::SHA512); }

size_t CHashHolder::digestSize() const { return hash_->DigestSize(); }

void CHashHolder::update(const void* data, size_t length)
{
    hash_->Update(static_cast<const CryptoPP::byte*>(data), length);
}

void CHashHolder::finish(uint8* digest) { hash_->Final(digest); }

void CHashHolder::restart() { hash_->Restart(); }

void CHashHolder::digest(const void* data, size_t length, uint8* digest)
{
    // Restarting first keeps bytes from earlier update calls out of this digest.
    restart();
    update(data, length);
    finish(digest);
}

// The caller's buffer must hold kSha256DigestSize bytes; the two functions below need 48 and 64.
void ComputeSha256(const void* data, size_t length, uint8* digest)
{
    CHashHolder holder = CHashHolder::createSha256();
    holder.update(data, length);
    holder.finish(digest);
}

void ComputeSha384(const void* data, size_t length, uint8* digest)
{
    CHashHolder holder = CHashHolder::createSha384();
    holder.update(data, length);
    holder.finish(digest);
}

void ComputeSha512(const void* data, size_t length, uint8* digest)
{
    CHashHolder holder = CHashHolder::createSha512();
    holder.update(data, length);
    holder.finish(digest);
}

bool DigestMd5(const void* data, size_t length, DString& out) { return DigestInto<CryptoPP::Weak::MD5>(data, length, out); }
bool DigestSha256(const void* data, size_t length, DString& out) { return DigestInto<CryptoPP::SHA256>(data, length, out); }
bool DigestSha384(const void* data, size_t length, DString& out) { return DigestInto<CryptoPP::SHA384>(data, length, out); }
bool DigestSha512(const void* data, size_t length, DString& out) { return DigestInto<CryptoPP::SHA512>(data, length, out); }

bool DigestByType(const void* data, size_t length, DString& out, int type)
{
    switch (type) {
    case 1:
        return DigestSha512(data, length, out);
    case 2:
        return DigestSha384(data, length, out);
    case 3:
        return DigestSha256(data, length, out);
    case 4:
        return DigestMd5(data, length, out);
    // An unknown type returns before any digest is computed, so out keeps its contents.
    default:
        return false;
    }
}

void RestartHash(CryptoPP::HashTransformation& hash)
{
    hash.Restart();
}

void FinishHash(CryptoPP::HashTransformation& hash, uint8* digest)
{
    hash.Final(digest);
}

void ZeroBuffer(void* buffer, size_t length)
{
    // Writing through a volatile pointer keeps each zero store from being dropped even when the
    // buffer is not read again.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(buffer);
    while (length-- > 0)
        *bytes++ = 0;
}

void ZeroBuffer(DString& text)
{
    // The whole capacity is zeroed, not only the current length, so earlier longer contents are
    // covered too.
    if (text.data())
        ZeroBuffer(text.data(), static_cast<size_t>(text.capacity()));
    text.setLength(0);
}

void ZeroBuffer(DWString& text)
{
    // maxLength() + 1 covers the terminator slot. For example, maxLength 15 clears 16 *
    // sizeof(wchar_t) bytes.
    if (text.data())
        ZeroBuffer(text.data(), static_cast<size_t>(text.maxLength() + 1) * sizeof(wchar_t));
    text.setLength(0);
}
