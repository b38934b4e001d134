// Bakes the game's glyphs for a platform without a font renderer (the web
// build): every codepoint the game's texts can show, at every raster size
// its labels take on the canvases baked, rasterized by the desktop's own
// code (platform/sdl/GlyphRaster) into alpha-only bands and a metrics file
// per canvas (render/BakedGlyphs.h).
//
//   twinpath_glyphbake OUT_DIR ASSET_DIR SOURCE_LIST
//
// SOURCE_LIST names the game's source files, one a line: the codepoints
// above ASCII come from their string literals.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AdService.h"
#include "app/StoreNotice.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/sdl/BakedGlyphTexture.h"
#include "platform/sdl/GlyphRaster.h"
#include "render/BakedGlyphs.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"
#include "tools/glyphbake/SourceText.h"

namespace twinpath {
namespace {

constexpr int kAtlasWidth = 2048;  // as the desktop's atlas

// A canvas baked for, and the densities it is looked at with (a phone's
// browser gives 160 dpi per device pixel ratio; the desktop's default is 160).
struct Target {
    int width, height;
    std::vector<float> dpis;
};

using SizeSet = std::set<std::pair<int, bool>>;  // raster size, bold

void Collect(const GameObject* o, SizeSet& out) {
    if (const auto* text = o->GetComponent<Text>())
        if (const auto* rt = o->GetComponent<RectTransform>())
            out.insert({GlyphRasterSize(std::max(1, text->fontSize), rt->CanvasScale()), text->bold});
    for (const GameObject* c : o->children()) Collect(c, out);
}

// The sizes every label of every scene (shown or not) takes on a canvas of
// `width` x `height` at `dpi`: the scenes are built as the game builds them,
// with the overlays that outlive scenes, and run a few frames so that the
// canvases have fitted themselves.
SizeSet Census(const std::string& assetDir, int width, int height, float dpi) {
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    ResetCrossSceneState();
    Engine engine(log, store, 7);
    engine.screenSize = Vec2(static_cast<float>(width), static_cast<float>(height));
    engine.screenDpi = dpi;
    RegisterScenes(engine);
    RegisterAssetManifest(engine.resources, assetDir, log);
    StoreNotice::Create(engine);
    ads::AdService adService(engine, ads::AdConfig{});
    StartScript::EnsureController(engine, /*loadsMenu=*/false);
    SizeSet sizes;
    for (const char* scene : {"Start", "Menu", "Level", "MainGame", "MainGameR"}) {
        engine.LoadSceneNow(scene);
        for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0f / 60);
        for (const GameObject* root : engine.scene().roots()) Collect(root, sizes);
    }
    return sizes;
}

bool WriteGreyPng(const std::string& path, int width, int height, const std::vector<unsigned char>& grey) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(grey.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

struct Placed {
    std::uint64_t key;
    RasterGlyph glyph;
};

// One band's picture: shelves of glyphs, tallest first, one clear pixel
// around each. Returns the picture's height. Only the alpha is kept: the
// platform draws each glyph's box white, as the font renderer gives it, and
// `notWhite` counts the pixels where that would be wrong.
int PackBand(std::vector<Placed>& glyphs, int band, GlyphBake& bake, std::vector<unsigned char>& grey,
             long& notWhite) {
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Placed& a, const Placed& b) { return a.glyph.height > b.glyph.height; });
    int penX = 1, penY = 1, rowHeight = 0;
    std::vector<std::tuple<const Placed*, int, int>> at;
    for (const Placed& p : glyphs) {
        if (p.glyph.rgba.empty()) continue;
        if (penX + p.glyph.width + 1 >= kAtlasWidth) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        at.emplace_back(&p, penX, penY);
        penX += p.glyph.width + 1;
        rowHeight = std::max(rowHeight, p.glyph.height);
    }
    const int height = penY + rowHeight + 1;
    grey.assign(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    for (const Placed& p : glyphs) {
        GlyphBake::Glyph g;
        g.advance = static_cast<int>(p.glyph.box.advance);
        g.top = static_cast<int>(p.glyph.box.max.y);
        g.band = band;
        bake.glyphs[p.key] = g;
    }
    for (const auto& [p, x, y] : at) {
        GlyphBake::Glyph& g = bake.glyphs[p->key];
        g.width = p->glyph.width;
        g.height = p->glyph.height;
        g.x = x;
        g.y = y;
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                const unsigned char* px = &p->glyph.rgba[(static_cast<std::size_t>(row) * g.width + col) * 4];
                if (px[0] != 255 || px[1] != 255 || px[2] != 255) ++notWhite;
                grey[static_cast<std::size_t>(y + row) * kAtlasWidth + x + col] = px[3];
            }
    }
    return height;
}

long FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long>(size);
}

int Bake(const std::string& outDir, const std::string& assetDir, const std::string& sourceList) {
    Log log;
    std::set<char32_t> wide;
    std::ifstream list(sourceList);
    if (!list) {
        std::fprintf(stderr, "glyphbake: cannot read the source list %s\n", sourceList.c_str());
        return 1;
    }
    std::string file;
    int files = 0;
    while (std::getline(list, file)) {
        if (file.empty()) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "glyphbake: cannot read %s\n", file.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        for (char32_t c : LiteralCodepoints(text.str())) wide.insert(c);
        ++files;
    }
    wide.insert(0xfffd);  // what malformed text shows
    std::vector<char32_t> ascii;
    for (char32_t c = 0x20; c < 0x7f; ++c) ascii.push_back(c);

    GlyphRaster raster(log);
    if (!raster.ok()) {
        std::fprintf(stderr, "glyphbake: no font found\n");
        return 1;
    }
    std::filesystem::create_directories(outDir);
    const std::vector<Target> targets = {{1080, 1920, {480, 160}}, {720, 1280, {320}}, {1440, 2560, {640}}};
    std::string names;
    long notWhite = 0;
    std::printf("glyphbake: %d source files, %zu codepoints above ASCII\n", files, wide.size());
    for (const Target& t : targets) {
        SizeSet sizes;
        for (float dpi : t.dpis)
            for (const auto& s : Census(assetDir, t.width, t.height, dpi)) sizes.insert(s);
        const std::string stem = "glyphs-" + std::to_string(t.width) + "x" + std::to_string(t.height);
        GlyphBake bake;
        bake.screenWidth = t.width;
        bake.screenHeight = t.height;
        bake.bandWidth = kAtlasWidth;
        std::string sizeNames;
        for (const auto& [px, bold] : sizes) {
            int ascent = 0, lineSkip = 0;
            if (raster.LineMetrics(px, ascent, lineSkip)) bake.sizes[px] = {ascent, lineSkip};
            sizeNames += " " + std::to_string(px) + (bold ? "b" : "");
        }
        // A band per size, weight and script: a screen loads the sizes it
        // shows, and without ideographs none of theirs.
        long bytes = 0, pictures = 0;
        const std::vector<char32_t> others(wide.begin(), wide.end());
        for (const auto& [px, bold] : sizes)
            for (int script = 0; script < 2; ++script) {
                std::vector<Placed> glyphs;
                for (char32_t c : script == 0 ? ascii : others) {
                    RasterGlyph g = raster.Rasterize(c, px, bold);
                    if (g.known) glyphs.push_back({BakeKey(c, px, bold), std::move(g)});
                }
                const int band = static_cast<int>(bake.bands.size());
                std::vector<unsigned char> grey;
                const int height = PackBand(glyphs, band, bake, grey, notWhite);
                const std::string png =
                    stem + "-" + std::to_string(px) + (bold ? "b" : "") + (script == 0 ? "-latin" : "-more") + ".png";
                if (!WriteGreyPng(outDir + "/" + png, kAtlasWidth, height, grey)) {
                    std::fprintf(stderr, "glyphbake: cannot write %s/%s\n", outDir.c_str(), png.c_str());
                    return 1;
                }
                bake.bands.push_back({png, height});
                bytes += FileSize(outDir + "/" + png);
                pictures += static_cast<long>(height) * kAtlasWidth;
            }
        const std::vector<std::uint8_t> metrics = EncodeGlyphBake(bake);
        const std::string bin = stem + ".bin";
        std::ofstream(outDir + "/" + bin, std::ios::binary)
            .write(reinterpret_cast<const char*>(metrics.data()), static_cast<std::streamsize>(metrics.size()));
        bytes += static_cast<long>(metrics.size());
        std::printf("glyphbake: %s: sizes%s; %zu glyphs in %zu pictures (%ld bytes, %ld pixels), metrics %zu bytes\n",
                    stem.c_str(), sizeNames.c_str(), bake.glyphs.size(), bake.bands.size(), bytes, pictures,
                    metrics.size());
        names += bin + "\n";
    }
    if (notWhite > 0) {
        std::fprintf(stderr, "glyphbake: %ld glyph pixels are not white; an alpha-only bake would draw them wrong\n",
                     notWhite);
        return 1;
    }
    std::ofstream(outDir + "/" + GlyphBakeList) << names;
    return 0;
}

}  // namespace
}  // namespace twinpath

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: twinpath_glyphbake OUT_DIR ASSET_DIR SOURCE_LIST\n");
        return 2;
    }
    return twinpath::Bake(argv[1], argv[2], argv[3]);
}
