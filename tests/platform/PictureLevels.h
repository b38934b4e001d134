#pragma once

// Pictures of noise written as PNG files, and the mipmap levels
// ReadPngLevels makes of them, for the picture file and render tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/ImageFile.h"

namespace twinpath {

// A picture of noise (no smooth area hides a rounding difference) written
// into `folder`; its pixels in `pixels`.
inline std::string NoisePicture(const std::filesystem::path& folder, int width, int height,
                                std::vector<std::uint8_t>& pixels) {
    std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(random() & 255);
    const std::string path = (folder / (std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
    EXPECT_TRUE(WritePng(path, width, height, pixels));
    return path;
}

// Levels `first` to `last` as ReadPngLevels hands them out, each put
// together whole; empty when the reading fails.
inline std::vector<std::vector<std::uint8_t>> PictureLevels(const std::string& path, int width, int height,
                                                            int first, int last, int bandRows, std::string& error) {
    std::vector<std::vector<std::uint8_t>> levels(static_cast<std::size_t>(last - first + 1));
    std::vector<int> nextRow(levels.size(), 0);
    const bool read = ReadPngLevels(
        path, first, last, bandRows,
        [&](int level, int y, int rows, const std::uint8_t* pixels) {
            const int w = std::max(1, width >> (first + level));
            EXPECT_EQ(y, nextRow[level]) << "bands come in order, each row once";
            nextRow[level] = y + rows;
            levels[level].insert(levels[level].end(), pixels, pixels + static_cast<std::size_t>(w) * rows * 4);
            return true;
        },
        error);
    if (!read) return {};
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(nextRow[i], std::max(1, height >> (first + static_cast<int>(i))));
    return levels;
}

}  // namespace twinpath
