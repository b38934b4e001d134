/*
 * Builds a complete PNG in memory from RGBA pixels, then writes it in one go. Rows are filtered,
 * packed into one zlib stream and wrapped in chunks, each appended to the same buffer, so the
 * order of the calls is the order in the file. The file is opened last: a wrong size or a failed
 * compression leaves an existing one untouched.
 */
#include "platform/sdl/Png.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace twinpath {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Highest byte first, as PNG wants: 800 goes out as 0, 0, 3, 32.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Noted after the length is written, because the checksum covers the type and the data but not
    // the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    // Each row gets the "up" filter: it compresses screenshots far better.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + y * stride;
        // The filter byte leads the row: 0 (none) for the first, which has no row above it, 2 (up)
        // for the others. Differences wrap at 256: 10 below 250 is stored as 16, and a reader gets
        // 10 back from 16 + 250.
        raw.push_back(y == 0 ? 0 : 2);
        for (size_t i = 0; i < stride; ++i) raw.push_back(y == 0 ? row[i] : static_cast<std::uint8_t>(row[i] - row[i - stride]));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // `packedSize` goes in as the room available and comes back as the bytes used, hence the
    // resize after it.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    return std::fwrite(png.data(), 1, png.size(), f.get()) == png.size();
}

}  // namespace twinpath
