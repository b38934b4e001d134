#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace twinpath {

// The game's one random source; a fixed seed makes runs repeatable.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // Uniform in [0, n); 0 when n is 0 or less. The standard distributions
    // differ from one standard library to the next (the browser build's is
    // not the desktop's), so both are written out here, as the desktop's
    // library computes them: a seed deals the same boards everywhere.
    // Integers: the nearly divisionless method on 32-bit draws.
    int Range(int n) {
        if (n <= 0) return 0;
        const std::uint32_t range = static_cast<std::uint32_t>(n);
        std::uint64_t product = static_cast<std::uint64_t>(Draw()) * range;
        std::uint32_t low = static_cast<std::uint32_t>(product);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(Draw()) * range;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32);
    }
    // Uniform in [lo, hi): one draw over 2^32, in float arithmetic.
    float Range(float lo, float hi) {
        if (!(hi > lo)) return lo;
        float unit = static_cast<float>(Draw()) / 4294967296.0f;
        if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
        return unit * (hi - lo) + lo;
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::uint32_t Draw() { return static_cast<std::uint32_t>(gen_()); }
    std::mt19937 gen_;
};

}  // namespace twinpath
