#pragma once

// The baked glyphs (render/BakedGlyphs.h) in a GL texture that is made,
// grown and cleared as the desktop's atlas does: each glyph placed is copied
// from its band's picture, read the first time a glyph of it is drawn, so a
// screen of Latin text never reads the ideographs.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/Gl.h"
#include "platform/sdl/ImageFile.h"
#include "render/BakedGlyphs.h"

namespace twinpath {

class Log;

// Reads a picture file as RGBA; a band is grey, its grey the glyphs' alpha.
using PictureReader = std::function<bool(const std::string& path, RgbaImage& out, std::string& error)>;

// The name of the list of bakes in a glyph folder, one metrics file a line.
inline constexpr char GlyphBakeList[] = "glyphs.txt";

class BakedGlyphTexture : public BakedGlyphAtlas {
public:
    // The bakes listed in `folder`/glyphs.txt.
    BakedGlyphTexture(Log& log, std::string folder, PictureReader read);
    ~BakedGlyphTexture() override;
    BakedGlyphTexture(const BakedGlyphTexture&) = delete;
    BakedGlyphTexture& operator=(const BakedGlyphTexture&) = delete;

    // Uploads the glyphs placed since the last call.
    void Flush() override;

protected:
    void AtlasGrew(int oldHeight, int height) override;
    void AtlasStartedOver() override;

private:
    // A band's alpha, read once; empty when its file cannot be read (said once).
    const std::vector<std::uint8_t>& Band(const GlyphBake& bake, int band);

    Log& log_;
    std::string folder_;
    PictureReader read_;
    GLuint texture_ = 0;
    const GlyphBake* bandsOf_ = nullptr;  // the bake the bands read are of
    std::map<int, std::vector<std::uint8_t>> bands_;
    std::size_t bandBytes_ = 0;
};

}  // namespace twinpath
