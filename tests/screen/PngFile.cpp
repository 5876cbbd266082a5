/*
 * Builds a minimal PNG file in memory and writes it in one go. Each row of raw RGB bytes gets a
 * filter byte, the rows are zlib-compressed into one IDAT chunk, and that chunk sits between IHDR
 * and IEND. AppendChunk frames each chunk as length, type, data and a CRC-32, with every number
 * big-endian as PNG needs.
 */
#include "PngFile.h"

#include <zlib.h>

#include <fstream>

namespace {

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The CRC starts at typeAt, so it covers the four type bytes and the data but not the length in
// front of them.
void AppendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    // The size check also keeps the row copies below inside rgb; for example, 2 by 3 pixels needs
    // exactly 18 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return false;
    // Every row starts with its filter type, 0 (none).
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), rgb.begin() + y * rowBytes, rgb.begin() + (y + 1) * rowBytes);
    }
    // compressBound is the worst-case size, so compress2 cannot run out of room; it then writes
    // the real length back into packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace

    // The fixed eight-byte PNG signature comes first, ahead of all chunks.
    std::vector<std::uint8_t> file {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // flush reports a failed open or write through the stream's state, which becomes the result.
    return static_cast<bool>(out.flush());
}
