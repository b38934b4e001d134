/*
 * Builds small WAV files in memory, byte by byte, and checks what the parser makes of them. A
 * layout describes one file, and the builder turns it into a RIFF header, an optional extra chunk,
 * the format chunk and the data chunk. Accepted layouts are compared field by field with what was
 * written; damaged ones, some cut down after building, must be refused with a reason. The last
 * test reads the sound files in the asset directory through the file reader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/web/WavFile.h"
#include "resources/AssetManifest.h"

namespace twinpath {
namespace {

// RIFF numbers are little-endian, so the low byte goes first whatever the host's order: 44100
// (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void PutTag(std::vector<std::uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(tag[i]));
}

const std::vector<std::uint8_t> kSamples = {1, 2, 3, 4, 5, 6};

// The defaults describe 16-bit mono PCM at 44100 Hz, so a test sets only the field it is about.
struct Layout {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 44100;
    std::vector<std::uint8_t> samples;  // empty: kSamples
    bool listChunkFirst = false;  // an odd-sized chunk before the format, padded
    std::uint32_t claimedDataSize = 0;  // 0: the real size
};

std::vector<std::uint8_t> Wav(const Layout& l) {
    const std::vector<std::uint8_t>& samples = l.samples.empty() ? kSamples : l.samples;
    std::vector<std::uint8_t> v;
    PutTag(v, "RIFF");
    Put32(v, 0);  // readers take the file's own length, not this
    PutTag(v, "WAVE");
    if (l.listChunkFirst) {
        PutTag(v, "LIST");
        Put32(v, 3);
        // The pad byte keeps the next chunk on an even offset and is not counted in the size of 3.
        // A reader that skips only 3 bytes would look for the format tag one byte early.
        v.insert(v.end(), {'a', 'b', 'c', 0});
    }
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, l.format);
    Put16(v, l.channels);
    Put32(v, l.rate);
    // Bytes per second, then bytes per frame: the default layout gives 88200 and 2.
    Put32(v, l.rate * l.channels * l.bits / 8);
    Put16(v, static_cast<std::uint16_t>(l.channels * l.bits / 8));
    Put16(v, l.bits);
    PutTag(v, "data");
    Put32(v, l.claimedDataSize ? l.claimedDataSize : static_cast<std::uint32_t>(samples.size()));
    v.insert(v.end(), samples.begin(), samples.end());
    return v;
}

TEST(WavFileTest, ReadsThePcmLayoutsTheSoundsUse) {
    struct Case {
        const char* name;
        Layout layout;
        std::size_t bytes;  // whole frames only
    };
    Layout stereo;
    // A stereo 16-bit frame takes 4 bytes, so the 6 sample bytes hold one whole frame and the 2
    // left over must be dropped.
    stereo.channels = 2;
    Layout eightBit;
    eightBit.bits = 8;
    eightBit.samples = {9, 8, 7};
    Layout padded;
    padded.listChunkFirst = true;
    const Case cases[] = {
        {"16-bit mono", Layout{}, 6},
        {"16-bit stereo, a frame cut short", stereo, 4},
        {"8-bit mono", eightBit, 3},
        {"after an odd-sized chunk", padded, 6},
    };
    for (const Case& c : cases) {
        WavSound sound;
        std::string error;
        ASSERT_TRUE(ParseWav(Wav(c.layout), sound, error)) << c.name << ": " << error;
        EXPECT_EQ(sound.channels, c.layout.channels) << c.name;
        EXPECT_EQ(sound.bitsPerSample, c.layout.bits) << c.name;
        EXPECT_EQ(sound.sampleRate, 44100) << c.name;
        const std::vector<std::uint8_t>& samples = c.layout.samples.empty() ? kSamples : c.layout.samples;
        EXPECT_EQ(sound.data, std::vector<std::uint8_t>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(c.bytes)))
            << c.name;
    }
}

TEST(WavFileTest, RefusesDamagedOrForeignFilesWithoutReadingPastThem) {
    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back({'R', 'I', 'F', 'F'});
    Layout compressed;
    // Format 1 is plain PCM; any other code means the bytes are not raw samples.
    compressed.format = 2;
    bad.push_back(Wav(compressed));
    Layout tooManyChannels;
    tooManyChannels.channels = 6;
    bad.push_back(Wav(tooManyChannels));
    Layout oddBits;
    oddBits.bits = 24;
    bad.push_back(Wav(oddBits));
    Layout lying;
    // The data starts at offset 44, and 44 plus this size wraps to 28 in 32 bits, which lies
    // inside the 50-byte file. An end check summed in 32 bits would let it through.
    lying.claimedDataSize = 0xFFFFFFF0u;  // a size that runs far past the end
    bad.push_back(Wav(lying));
    std::vector<std::uint8_t> noData = Wav(Layout{});
    // Takes off the 6 sample bytes and the 8-byte chunk header, leaving 36 bytes that end cleanly
    // after the format chunk.
    noData.resize(noData.size() - 6 - 8);  // the data chunk gone
    bad.push_back(noData);
    std::vector<std::uint8_t> cutFormat = Wav(Layout{});
    // 12 bytes of RIFF header, 8 of chunk header and 10 of the 16 format bytes: the bits per
    // sample are among those lost.
    cutFormat.resize(12 + 8 + 10);  // the format chunk cut in its middle
    bad.push_back(cutFormat);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(ParseWav(bad[i], sound, error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
    WavSound sound;
    std::string error;
    EXPECT_FALSE(ReadWavFile("/nonexistent/sound.wav", sound, error));
    EXPECT_EQ(error, "cannot open the file");
}

// Every sound the generator makes reads here as the browser reads it.
TEST(WavFileTest, ReadsEveryGeneratedSound) {
    const std::filesystem::path dir = std::filesystem::path(AssetDirectory()) / "Sounds";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        WavSound sound;
        std::string error;
        EXPECT_TRUE(ReadWavFile(entry.path().string(), sound, error)) << entry.path() << ": " << error;
        EXPECT_GT(sound.data.size(), 0u) << entry.path();
        ++read;
    }
    // Without this count a folder holding no WAV files would pass with nothing checked.
    EXPECT_GT(read, 0) << "no sounds in " << dir;
}

}  // namespace
}  // namespace twinpath
