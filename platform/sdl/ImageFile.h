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

// Rows of one mipmap level as they are made, `rows` of them from row `y`,
// RGBA, top row first; false stops the reading.
using PngBand = std::function<bool(int level, int y, int rows, const std::uint8_t* pixels)>;

// Decodes a picture into the levels `firstLevel` to `lastLevel` of its
// mipmap chain (level 0 is the file itself, each next one half as wide and
// tall, rounded down, down to 1 x 1), handing each out in bands of at most
// `bandRows` rows, with `level` counted from `firstLevel`. Neither the full
// picture nor a whole level is ever held. Levels are made the way the GL
// makes them from the level above (for even sides: 2 x 2 blocks averaged
// with rounding), so the two match texel for texel. False (with `error`)
// when the file is damaged or has fewer levels, or when `band` stops it.
bool ReadPngLevels(const std::string& path, int firstLevel, int lastLevel, int bandRows, const PngBand& band,
                   std::string& error);

// The levels below the picture itself in a full mipmap chain.
int MipmapLevels(int width, int height);

// How many times a `width` x `height` picture can be halved exactly (both
// sides even at every step) while it stays at least `minWidth` x `minHeight`.
int ExactHalvings(int width, int height, float minWidth, float minHeight);

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace twinpath
