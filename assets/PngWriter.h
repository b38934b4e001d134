#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twinpath::artgen {

// Encodes 8-bit RGBA pixels (rows top to bottom, 4 bytes a pixel, straight
// alpha) as a PNG file image in memory.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// EncodePng, written to `path`; false when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace twinpath::artgen
