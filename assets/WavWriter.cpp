/*
 * Turns float samples into a mono 16-bit PCM WAV in memory and can write it to a file. The helpers
 * append low bytes first, so the output is little-endian on any host.
 */
#include "assets/WavWriter.h"

#include <cmath>
#include <cstdio>

namespace twinpath::artgen {

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of form type, 24 of format chunk and 8 of data
    // header, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    Put16(out, 2);   // bytes per frame
    Put16(out, 16);  // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes first because a value beyond 16 bits would not survive the cast. An input
        // of 1.5 becomes 32767 and -1 becomes -32767.
        const float c = s > 1 ? 1 : (s < -1 ? -1 : s);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    // Binary mode prevents newline translation from altering sample bytes.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test, so the file is closed even after a short write, and a
    // failed final flush also counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace twinpath::artgen
