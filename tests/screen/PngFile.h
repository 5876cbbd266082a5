#pragma once
// Writes an 8-bit RGB picture as a PNG file (no Windows calls).

#include <cstdint>
#include <string>
#include <vector>

// rgb holds height rows of width pixels, three bytes each, top row first. False when the
// sizes do not match or the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
