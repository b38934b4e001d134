/*
 * Turns a WAV file's bytes into raw samples with their channel count, rate and bit depth.
 * ReadWavFile loads the whole file into memory and hands it to ParseWav, which walks the chunks
 * until it has met both the format and the data, in either order. The result is built in a local
 * and moved out at the very end, so a failed parse leaves the caller's sound untouched.
 */
#include "platform/web/WavFile.h"

#include <fstream>
#include <iterator>

namespace twinpath {

namespace {

// Joined byte by byte, so p needs no alignment and the host's byte order plays no part: 52 49 46
// 46 gives 0x46464952.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool ParseWav(const std::vector<std::uint8_t>& file, WavSound& out, std::string& error) {
    const std::size_t size = file.size();
    if (size < 12 || Le32(file.data()) != 0x46464952u /* RIFF */ || Le32(file.data() + 8) != 0x45564157u /* WAVE */) {
        error = "not a WAV file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    WavSound sound;
    std::size_t at = 12;
    // Chunks are read as far as the file goes: a size that claims more is
    // damage, not a reason to read past the end.
    while (at + 8 <= size && !(haveFormat && haveData)) {
        const std::uint32_t id = Le32(file.data() + at);
        const std::uint64_t length = Le32(file.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop's condition keeps body at or below size, so the subtraction cannot wrap.
        if (length > size - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (id == 0x20746d66u /* "fmt " */) {
            if (length < 16) {
                error = "format chunk too short";
                return false;
            }
            const int format = Le16(file.data() + body);
            sound.channels = Le16(file.data() + body + 2);
            sound.sampleRate = static_cast<int>(Le32(file.data() + body + 4));
            sound.bitsPerSample = Le16(file.data() + body + 14);
            if (format != 1) {
                error = "not uncompressed PCM";
                return false;
            }
            // A rate too large for int comes out negative and fails the lower bound. These limits
            // also make a frame 1, 2 or 4 bytes, so the remainder taken below never divides by
            // zero.
            if ((sound.channels != 1 && sound.channels != 2) || (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) ||
                sound.sampleRate < 1000 || sound.sampleRate > 192000) {
                error = "unsupported sample layout";
                return false;
            }
            haveFormat = true;
        } else if (id == 0x61746164u /* "data" */) {
            sound.data.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                              file.begin() + static_cast<std::ptrdiff_t>(body + length));
            haveData = true;
        }
        // A 5-byte body moves on by 6; if the file ends without the pad byte, the loop simply
        // ends.
        at = body + static_cast<std::size_t>(length) + (length & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no sample data" : "no format chunk";
        return false;
    }
    // Only whole frames play.
    const std::size_t frame = static_cast<std::size_t>(sound.channels) * (sound.bitsPerSample / 8);
    // In 16-bit stereo, 10 bytes shrink to 8.
    sound.data.resize(sound.data.size() - sound.data.size() % frame);
    out = std::move(sound);
    return true;
}

bool ReadWavFile(const std::string& path, WavSound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // Stream-buffer iterators take the bytes as they are, whitespace included.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes, out, error);
}

}  // namespace twinpath
