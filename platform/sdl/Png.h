#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twinpath {

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace twinpath
