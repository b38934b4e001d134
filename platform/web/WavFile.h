#pragma once

// A WAV file's PCM samples, read for a sound device that takes raw
// buffers (the browser's OpenAL). Plain C++, so the desktop tests read it.

#include <cstdint>
#include <string>
#include <vector>

namespace twinpath {

struct WavSound {
    int channels = 0;      // 1 or 2
    int sampleRate = 0;
    int bitsPerSample = 0; // 8 or 16
    std::vector<std::uint8_t> data;  // the samples as the file holds them
};

// False (with `error` set) for a file that is not an uncompressed PCM WAV
// of 8 or 16 bits and one or two channels, or whose chunks run past its end.
bool ParseWav(const std::vector<std::uint8_t>& file, WavSound& out, std::string& error);
bool ReadWavFile(const std::string& path, WavSound& out, std::string& error);

}  // namespace twinpath
