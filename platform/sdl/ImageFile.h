#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace twinpath {

// An RGBA picture, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Pictures wider or taller than this are refused before anything is allocated.
inline constexpr int MaxPictureSide = 8192;

// False (with `error` set) when the file is missing or not a PNG.
bool ReadPng(const std::string& path, RgbaImage& out, std::string& error);

// The picture's size from its header, without decoding it.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error);

// Rows of a picture as they are decoded, `rows` of them from row `y`, RGBA,
// top row first; false stops the reading.
using PngBand = std::function<bool(int y, int rows, const std::uint8_t* pixels)>;

// Decodes a picture `halvings` times halved, handing it out in bands of at
// most `bandRows` rows, so neither the full picture nor the halved one is
// ever held whole. A halving averages each 2 x 2 block, rounding the way
// mipmap levels are made, so the result matches the level of that number.
// Every halved side must be even; false (with `error`) otherwise, when the
// file is damaged, or when `band` stops it.
bool ReadPngBands(const std::string& path, int halvings, int bandRows, const PngBand& band, std::string& error);

// How many times a `width` x `height` picture can be halved exactly (both
// sides even at every step) while it stays at least `minWidth` x `minHeight`.
int ExactHalvings(int width, int height, float minWidth, float minHeight);

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace twinpath
