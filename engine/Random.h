#pragma once

#include <cstdint>
#include <random>

namespace twinpath {

// The game's one random source; a fixed seed makes runs repeatable.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // Uniform in [0, n); 0 when n is 0 or less.
    int Range(int n) {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(gen_);
    }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) {
        if (!(hi > lo)) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace twinpath
