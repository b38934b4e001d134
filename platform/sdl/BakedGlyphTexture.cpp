/*
 * Fills the glyph atlas texture from pictures baked beforehand. The constructor makes the texture
 * and hands the bakes listed in the folder to the base class, which places glyphs and queues them.
 * Flush takes that queue and copies each glyph out of its band's alpha, which Band reads from disk
 * on demand and keeps for a while. When the base class grows or restarts the atlas, the hooks here
 * replace or clear the texture. All of it but the reading of files needs the GL context current.
 */
#include "platform/sdl/BakedGlyphTexture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "platform/sdl/GlTextures.h"

namespace twinpath {

namespace {

bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Bands read are kept up to this many bytes of alpha: a new digit of the
// clock needs its band again.
constexpr std::size_t kBandBytesKept = 8u << 20;

}  // namespace

BakedGlyphTexture::BakedGlyphTexture(Log& log, std::string folder, PictureReader read)
    : BakedGlyphAtlas(log), log_(log), folder_(std::move(folder)), read_(std::move(read)) {
    // Made at once, as the desktop's atlas: the first frame's texts name it.
    texture_ = MakeAtlasTexture(kWidth, height());
    SetPicture(texture_);
    std::ifstream list(folder_ + "/" + GlyphBakeList);
    if (!list) {
        log_.Warn("No baked glyphs in " + folder_ + " (" + GlyphBakeList + " is missing); texts are not drawn");
        return;
    }
    std::string name;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        std::vector<std::uint8_t> bytes;
        // A name with a slash is refused before any file is opened, so metrics come only from the
        // folder itself. One bad entry is skipped and the rest still load.
        if (name.find('/') != std::string::npos || !ReadBytes(folder_ + "/" + name, bytes)) {
            log_.Warn("Cannot read the glyph metrics " + folder_ + "/" + name + "; their texts are not drawn");
            continue;
        }
        AddBake(name, bytes);
    }
}

BakedGlyphTexture::~BakedGlyphTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void BakedGlyphTexture::AtlasGrew(int oldHeight, int height) {
    // The glyphs so far move over to the taller texture at their places.
    const GLuint taller = MakeAtlasTexture(kWidth, height);
    GLuint framebuffers[2] = {0, 0};
    glGenFramebuffers(2, framebuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, taller, 0);
    // Both rectangles are equal, so no glyph moves or is scaled: growing from 512 to 1024 rows
    // keeps rows 0 to 511 as they were. The old texture must live until this copy is done.
    glBlitFramebuffer(0, 0, kWidth, oldHeight, 0, 0, kWidth, oldHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(1, &texture_);
    texture_ = taller;
    SetPicture(texture_);
}

void BakedGlyphTexture::AtlasStartedOver() { ClearTexture(texture_, kWidth, height()); }

const std::vector<std::uint8_t>& BakedGlyphTexture::Band(const GlyphBake& bake, int band) {
    // Band numbers count within one bake, so band 3 of another bake is another picture and the
    // kept ones must go.
    if (bandsOf_ != &bake) {
        bands_.clear();
        bandBytes_ = 0;
        bandsOf_ = &bake;
    }
    if (auto it = bands_.find(band); it != bands_.end()) return it->second;
    // Checked before a read, so the total can pass the limit by the last band read. Clearing here
    // ends references returned by earlier calls.
    if (bandBytes_ > kBandBytesKept) {
        bands_.clear();
        bandBytes_ = 0;
    }
    // The entry exists before the read: a band that fails stays in the map as empty, and later
    // calls find it there without trying the file again.
    std::vector<std::uint8_t>& alpha = bands_[band];
    if (band < 0 || band >= static_cast<int>(bake.bands.size())) return alpha;
    const GlyphBake::Band& b = bake.bands[band];
    const std::string path = folder_ + "/" + b.file;
    RgbaImage page;
    std::string error;
    if (!read_(path, page, error)) {
        log_.Warn("Cannot read the glyph picture " + path + " (" + error + "); its glyphs are not drawn");
        return alpha;
    }
    // Flush steps through the alpha by the bake's bandWidth, so a picture of another size would
    // give wrong pixels or reads past the end.
    if (page.width != bake.bandWidth || page.height != b.height ||
        page.pixels.size() != static_cast<std::size_t>(page.width) * page.height * 4) {
        log_.Warn("The glyph picture " + path + " is not the size its metrics say; its glyphs are not drawn");
        return alpha;
    }
    alpha.resize(static_cast<std::size_t>(page.width) * page.height);
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = page.pixels[i * 4];  // grey
    bandBytes_ += alpha.size();
    return alpha;
}

void BakedGlyphTexture::Flush() {
    const GlyphBake* bake = chosen();
    if (!bake) return;
    const std::vector<Pending> pending = TakePending();
    if (pending.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> rgba;
    for (const Pending& p : pending) {
        const std::vector<std::uint8_t>& alpha = Band(*bake, p.band);
        if (alpha.empty()) continue;
        // White with the glyph in the alpha, as the font renderer gives it.
        rgba.assign(static_cast<std::size_t>(p.width) * p.height * 4, 255);
        // With p.width 10, x 3 and y 2 write byte (2 * 10 + 3) * 4 + 3 = 95. From fromX 5, fromY 4
        // and a bandWidth of 256 they read alpha (4 + 2) * 256 + 5 + 3 = 1544.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] =
                    alpha[static_cast<std::size_t>(p.fromY + y) * bake->bandWidth + p.fromX + x];
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
}

}  // namespace twinpath
