#pragma once

// The mipmap levels of a picture made row by row as its decoder hands the
// rows out, the way the GL makes them, whatever decodes the file (libpng on
// the desktop, stb_image in the browser).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/ImageFile.h"

namespace twinpath::mipmap {

// Where one row or column of a level samples the level above: between
// `first` and `second`, `weight` 256ths of the way.
struct Tap {
    int first = 0, second = 0, weight = 0;
};

// The GL's way of making a mipmap level: each texel a bilinear sample of
// the level above at its own centre, weights in 256ths, rounded. For even
// sides this is the rounded average of 2 x 2 blocks.
inline std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const float step = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const float at = std::max(0.0f, (static_cast<float>(i) + 0.5f) * step - 0.5f);
        const float whole = std::floor(at);
        taps[i].first = static_cast<int>(whole);
        taps[i].second = std::min(taps[i].first + 1, from - 1);
        taps[i].weight = static_cast<int>(std::lround((at - whole) * 256.0f));
    }
    return taps;
}

inline int Mix(int a, int b, int weight) { return (a * (256 - weight) + b * weight + 128) >> 8; }

// Rows go in at full size; each level from the first on hands its rows
// out in bands, and every level but the last makes the rows of the next.
class LevelChain {
public:
    LevelChain(int width, int height, int firstLevel, int lastLevel, int bandRows, const PngBand& band)
        : band_(band), firstLevel_(firstLevel), bandRows_(bandRows) {
        for (int i = 0; i <= lastLevel; ++i) {
            Level level;
            level.width = width;
            if (i < lastLevel) {
                const int nextWidth = std::max(1, width / 2), nextHeight = std::max(1, height / 2);
                level.columns = Taps(width, nextWidth);
                level.rows = Taps(height, nextHeight);
                level.upper.resize(static_cast<std::size_t>(width) * 4);
                level.made.resize(static_cast<std::size_t>(nextWidth) * 4);
                width = nextWidth;
                height = nextHeight;
            }
            if (i >= firstLevel) level.band.reserve(static_cast<std::size_t>(level.width) * 4 * bandRows);
            levels_.push_back(std::move(level));
        }
    }
    // False when the band receiver stopped the reading.
    bool Push(const std::uint8_t* row) { return Push(0, row); }
    bool Finish() {
        for (std::size_t i = firstLevel_; i < levels_.size(); ++i)
            if (!Send(i)) return false;
        return true;
    }

private:
    struct Level {
        int width = 0, sent = 0;
        int received = 0;  // rows pushed so far
        std::size_t next = 0;  // the row of the next level being made
        std::vector<Tap> columns, rows;  // how the next level samples this one
        std::vector<std::uint8_t> upper;  // the upper row of the pair being mixed
        std::vector<std::uint8_t> made;   // the row handed to the next level
        std::vector<std::uint8_t> band;   // rows not yet handed out
    };

    bool Push(std::size_t index, const std::uint8_t* row) {
        Level& level = levels_[index];
        const std::size_t rowBytes = static_cast<std::size_t>(level.width) * 4;
        const int y = level.received++;
        if (index >= firstLevel_) {
            level.band.insert(level.band.end(), row, row + rowBytes);
            if (level.band.size() >= rowBytes * bandRows_ && !Send(index)) return false;
        }
        if (index + 1 == levels_.size() || level.next == level.rows.size()) return true;
        // Each next row takes two rows of this level (or one twice at the
        // edge); a row serves at most one next row, as a level is at most
        // half as tall.
        const Tap& down = level.rows[level.next];
        if (y == down.first) std::memcpy(level.upper.data(), row, rowBytes);
        if (y != down.second) return true;
        ++level.next;
        const std::uint8_t* upper = level.upper.data();
        for (std::size_t x = 0; x < level.columns.size(); ++x) {
            const Tap& across = level.columns[x];
            const std::size_t a = static_cast<std::size_t>(across.first) * 4;
            const std::size_t b = static_cast<std::size_t>(across.second) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const int top = Mix(upper[a + c], upper[b + c], across.weight);
                const int bottom = Mix(row[a + c], row[b + c], across.weight);
                level.made[4 * x + c] = static_cast<std::uint8_t>(Mix(top, bottom, down.weight));
            }
        }
        return Push(index + 1, level.made.data());
    }
    bool Send(std::size_t index) {
        Level& level = levels_[index];
        if (level.band.empty()) return true;
        const int rows = static_cast<int>(level.band.size() / (static_cast<std::size_t>(level.width) * 4));
        const bool go = band_(static_cast<int>(index - firstLevel_), level.sent, rows, level.band.data());
        level.sent += rows;
        level.band.clear();
        return go;
    }

    const PngBand& band_;
    std::size_t firstLevel_;
    int bandRows_;
    std::vector<Level> levels_;
};

}  // namespace twinpath::mipmap
