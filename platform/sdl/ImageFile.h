#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twinpath {

// An RGBA picture, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// False (with `error` set) when the file is missing or not a PNG.
bool ReadPng(const std::string& path, RgbaImage& out, std::string& error);

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace twinpath
