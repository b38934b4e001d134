#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twinpath::artgen {

// 16-bit PCM mono WAV file image of samples in -1..1 (clipped outside).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace twinpath::artgen
