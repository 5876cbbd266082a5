// Checks that the Crypto++ and zlib libraries linked into the tests behave as expected. It
// compares an MD5 digest of fixed input with its known hex form, then runs a raw-deflate round
// trip over repetitive text and checks a CRC-32 value. The define has to come before the Crypto++
// headers, because MD5 sits in the Weak namespace that it enables.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/hex.h>
#include <cryptopp/md5.h>

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Dependencies, CryptoppMd5OfAbc)
{
    CryptoPP::Weak::MD5 md5;
    const std::string input = "abc";
    CryptoPP::byte digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(input.data()), input.size());
    std::string hex;
    // False asks for lowercase hex to match the expected text, and the encoder takes ownership of
    // the StringSink. MessageEnd flushes the encoded bytes into hex.
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), false);
    encoder.Put(digest, sizeof digest);
    encoder.MessageEnd();
    EXPECT_EQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Dependencies, ZlibRawDeflateRoundTrip)
{
    std::string original;
    for (int i = 0; i < 2000; ++i)
        original += "hit " + std::to_string(i % 37) + "\r\n";

    z_stream deflater{};
    // Window bits of -15 select raw deflate with a 32 KiB window and no zlib header or trailer, so
    // inflateInit2 below must pass the same value.
    ASSERT_EQ(deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives room for the whole result, so the single Z_FINISH call can return
    // Z_STREAM_END rather than stopping for more output space.
    std::vector<unsigned char> packed(deflateBound(&deflater, original.size()));
    deflater.next_in = reinterpret_cast<Bytef*>(&original[0]);
    deflater.avail_in = static_cast<uInt>(original.size());
    deflater.next_out = packed.data();
    deflater.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
    packed.resize(deflater.total_out);
    deflateEnd(&deflater);
    // Only 37 different lines repeat across 2000, so the packed form must come in under a quarter
    // of the size.
    EXPECT_LT(packed.size(), original.size() / 4);

    z_stream inflater{};
    ASSERT_EQ(inflateInit2(&inflater, -15), Z_OK);
    std::string restored(original.size(), '\0');
    inflater.next_in = packed.data();
    inflater.avail_in = static_cast<uInt>(packed.size());
    inflater.next_out = reinterpret_cast<Bytef*>(&restored[0]);
    inflater.avail_out = static_cast<uInt>(restored.size());
    EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END);
    inflateEnd(&inflater);
    EXPECT_EQ(restored, original);
    // The standard CRC-32 check value for the nine digits.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>("123456789"), 9), 0xcbf43926u);
}

} // namespace
