// Tests of the art and sound generator: the file encoders decode back to
// what was drawn, the drawing kit covers exactly the area of its shapes,
// every resource the game loads is made, the faces of each tile style are
// tellable apart at phone size, and the clips are short and click-free.

#ifdef TWINPATH_HAVE_ARTGEN

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/Canvas.h"
#include "assets/Catalog.h"
#include "assets/Generate.h"
#include "assets/PngWriter.h"
#include "assets/Text.h"
#include "assets/TileArt.h"
#include "assets/WavWriter.h"

namespace twinpath::artgen {
namespace {

std::uint32_t BE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A small independent PNG reader for 8-bit RGBA without interlace: checks
// every chunk CRC and undoes all five row filters.
bool DecodePng(const std::vector<std::uint8_t>& png, int* w, int* h, std::vector<std::uint8_t>* rgba) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(sig, sig + 8, png.begin())) return false;
    std::vector<std::uint8_t> idat;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
        const std::uint32_t len = BE32(&png[at]);
        if (at + 12 + len > png.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* data = &png[at + 8];
        const uLong crc = crc32(0L, &png[at + 4], len + 4);
        if (crc != BE32(&png[at + 8 + len])) return false;
        if (type == "IHDR") {
            *w = static_cast<int>(BE32(data));
            *h = static_cast<int>(BE32(data + 4));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) return false;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended) return false;
    const std::size_t stride = static_cast<std::size_t>(*w) * 4;
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(*h));
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, idat.data(), idat.size()) != Z_OK || rawSize != raw.size()) return false;
    rgba->assign(stride * static_cast<std::size_t>(*h), 0);
    for (int y = 0; y < *h; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &(*rgba)[y * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? out[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            int pred = 0;
            switch (filter) {
                case 0: pred = 0; break;
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default: return false;
            }
            out[i] = static_cast<std::uint8_t>(in[i] + pred);
        }
    }
    return true;
}

struct PngCase {
    const char* name;
    int w, h;
};

TEST(ArtgenPng, DecodesToTheSamePixels) {
    const PngCase cases[] = {{"single pixel", 1, 1}, {"odd sized", 17, 5}, {"tall", 3, 40}, {"face sized", 128, 160}};
    for (const PngCase& c : cases) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(c.w) * c.h * 4);
        std::uint32_t s = 12345;
        for (std::size_t i = 0; i < px.size(); ++i) {
            // Mix of smooth ramps and noise, so every filter predictor matters.
            s = s * 1103515245u + 12345u;
            px[i] = static_cast<std::uint8_t>((i % 4 == 3) ? (s >> 16) : (i / 4 % 251 + (s >> 28)));
        }
        int w = 0, h = 0;
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(DecodePng(EncodePng(c.w, c.h, px), &w, &h, &back)) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        EXPECT_EQ(back, px) << c.name;
    }
}

TEST(ArtgenWav, HeaderAndSamples) {
    const std::vector<float> in = {0.0f, 0.5f, -1.0f, 2.0f, -3.0f};
    const std::vector<std::uint8_t> wav = EncodeWav(in, 44100);
    ASSERT_EQ(wav.size(), 44u + in.size() * 2);
    auto le16 = [&](std::size_t at) { return static_cast<std::int16_t>(wav[at] | (wav[at + 1] << 8)); };
    auto le32 = [&](std::size_t at) { return std::uint32_t(wav[at]) | (std::uint32_t(wav[at + 1]) << 8) | (std::uint32_t(wav[at + 2]) << 16) | (std::uint32_t(wav[at + 3]) << 24); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(20), 1);       // PCM
    EXPECT_EQ(le16(22), 1);       // mono
    EXPECT_EQ(le32(24), 44100u);  // rate
    EXPECT_EQ(le32(28), 88200u);  // bytes per second
    EXPECT_EQ(le16(34), 16);      // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(le32(40), in.size() * 2);
    const std::int16_t expect[] = {0, 16384, -32767, 32767, -32767};
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(le16(44 + 2 * i), expect[i]) << "sample " << i;
}

struct AreaCase {
    const char* name;
    Shape shape;
    float area;  // in local units
    float scale, rotation;
};

TEST(ArtgenCanvas, AntiAliasedShapesCoverTheirArea) {
    const AreaCase cases[] = {
        {"circle", Circle({50, 50}, 20.3f), kPi * 20.3f * 20.3f, 1, 0},
        {"small circle off grid", Circle({10.37f, 12.81f}, 3.1f), kPi * 3.1f * 3.1f, 1, 0},
        {"scaled circle", Circle({20, 20}, 8), kPi * 64, 2.5f, 0},
        {"triangle", Polygon({{10, 10}, {90, 20}, {30, 80}}), 0.5f * std::fabs(80 * 70 - 10 * 20), 1, 0},
        {"rotated square", RoundRect({30, 30, 70, 70}, 0), 1600, 1, 0.5f},
        {"rounded rect", RoundRect({10, 10, 90, 60}, 10), 80 * 50 - (4 - kPi) * 100, 1, 0},
        {"ring", Outline(Circle({50, 50}, 30), 6), kPi * (33 * 33 - 27 * 27), 1, 0},
        {"hole", Subtract(Circle({50, 50}, 30), Circle({50, 50}, 10)), kPi * (900 - 100), 1, 0},
    };
    for (const AreaCase& c : cases) {
        Image img(260, 260);
        Canvas cv(img);
        cv.Translate(130, 130);
        cv.Rotate(c.rotation);
        cv.Scale(c.scale);
        cv.Translate(-50, -50);
        cv.Fill(c.shape, Rgb(0xffffff));
        const float expected = c.area * c.scale * c.scale;
        EXPECT_NEAR(img.AlphaSum(), expected, expected * 0.01f + 1.0f) << c.name;
    }
}

class ArtgenCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitText()); }
    static const Catalog& catalog() {
        static const Catalog c = BuildCatalog();
        return c;
    }
};

TEST_F(ArtgenCatalog, HasEveryResourceTheGameLoads) {
    struct Want {
        std::string path;
        Kind kind;
    };
    std::vector<Want> want = {
        {"Genal/MjboxFrame", Kind::Png},         {"Genal/MjboxFrame1", Kind::Png},
        {"Genal/MjBoxMask", Kind::Png},          {"Genal/MjBoxHint", Kind::Png},
        {"Cells/Mahjong/mjpng_w1", Kind::Png},   {"Cells/Mahjong/mjpng_c9", Kind::Png},
        {"Cells/Mahjong/mjpng_t5", Kind::Png},   {"Cells/Mahjong/mjpng_ee", Kind::Png},
        {"Cells/Mahjong/mjpng_bb", Kind::Png},   {"Cells/Mahjong/mjpng_f1", Kind::Png},
        {"Cells/Mahjong/mjpng_s4", Kind::Png},   {"Cells/Gem/gm_01_00", Kind::Png},
        {"Cells/Gem/gm_06_03", Kind::Png},       {"Cells/Gem/gm_17_03", Kind::Png},
        {"Cells/SymBol/symbol_1", Kind::Png},    {"Cells/SymBol/symbol_36", Kind::Png},
        {"Cells/Plant/plant_mat_01", Kind::Png}, {"Cells/Plant/plant_mat_36", Kind::Png},
        {"Text/text_gameover", Kind::Png},       {"Menu/help_zh", Kind::Png},
        {"Menu/help", Kind::Png},                {"Level/lock", Kind::Png},
    };
    for (int n = 1; n <= 5; ++n)
        for (const char* s : {"play_back", "play_top", "play_top_dec", "play_top_back", "pbp_home", "pbp_hint", "pbp_shuffle", "pbp_undo",
                              "done_clear", "done_again", "done_next", "done_home"})
            want.push_back({"Main/" + std::to_string(n) + "/" + s, Kind::Png});
    for (int points : {5, 10, 20, 30, 50, 75, 100, 200}) want.push_back({"Main/Inc/inc_" + std::to_string(points), Kind::Png});
    for (const char* s : {"Start", "Paired", "Final", "Hint", "Reshuffle", "Clicked", "Error", "OhOh"})
        want.push_back({std::string("Sounds/audio_") + s, Kind::Wav});
    for (const Want& w : want) {
        const Entry* e = catalog().Find(w.path);
        ASSERT_NE(e, nullptr) << w.path;
        EXPECT_EQ(e->kind, w.kind) << w.path;
    }
    std::set<std::string> seen;
    for (const Entry& e : catalog().entries()) EXPECT_TRUE(seen.insert(e.path).second) << "twice: " << e.path;
}

double Distance(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int k = 0; k < 3; ++k) sum += std::fabs(a.at(x, y)[k] - b.at(x, y)[k]);
    return sum / (a.width() * a.height() * 3.0);
}

struct StyleCase {
    const char* folder;
    std::size_t faces;
};

// At about 45 pixels wide, every face must carry a picture and differ from
// every other face of its style.
TEST_F(ArtgenCatalog, FacesOfAStyleAreTellableApartAtPhoneSize) {
    const StyleCase styles[] = {{"Cells/Mahjong/", 42}, {"Cells/Gem/", 35}, {"Cells/SymBol/", 36}, {"Cells/Plant/", 36}};
    const Image ground = FaceGround().Scaled(45, 56);
    for (const StyleCase& s : styles) {
        std::vector<std::pair<std::string, Image>> faces;
        for (const Entry& e : catalog().entries())
            if (e.path.rfind(s.folder, 0) == 0) {
                Image img = e.picture();
                ASSERT_EQ(img.width(), kFaceWidth) << e.path;
                ASSERT_EQ(img.height(), kFaceHeight) << e.path;
                faces.push_back({e.path, img.Scaled(45, 56)});
            }
        ASSERT_EQ(faces.size(), s.faces) << s.folder;
        for (const auto& [path, img] : faces) EXPECT_GT(Distance(img, ground), 0.03) << path << " is nearly blank";
        for (std::size_t i = 0; i < faces.size(); ++i)
            for (std::size_t j = i + 1; j < faces.size(); ++j)
                EXPECT_GT(Distance(faces[i].second, faces[j].second), 0.015)
                    << faces[i].first << " looks like " << faces[j].first;
    }
}

// CIELAB (D65) of an sRGB pixel: distances there follow what the eye sees.
struct Lab {
    double L, a, b;
};

double LinearLight(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab ToLab(const float* rgb) {
    const double r = LinearLight(rgb[0]), g = LinearLight(rgb[1]), b = LinearLight(rgb[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Lab& p, const Lab& q) { return std::hypot(p.L - q.L, p.a - q.a, p.b - q.b); }

// How a symbol sticker reads on a board at phone size: its colour, and its
// outline as far as a glance resolves it.
struct StickerLook {
    Lab ink;                   // mean colour where the sticker covers the ground
    std::vector<double> form;  // coverage on a coarse grid, 0..1
};

// `face` and `ground` at the on-screen tile size.
StickerLook LookOf(const Image& face, const Image& ground) {
    constexpr int kFormW = 9, kFormH = 11;  // about 3 screen pixels a cell
    StickerLook look{};
    Image coverage(face.width(), face.height());
    double weight = 0, strongest = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const Lab p = ToLab(face.at(x, y));
            const double ink = DeltaE(p, ToLab(ground.at(x, y)));
            strongest = std::max(strongest, ink);
            const double w = std::clamp((ink - 5) / 20, 0.0, 1.0);
            look.ink = {look.ink.L + w * p.L, look.ink.a + w * p.a, look.ink.b + w * p.b};
            weight += w;
            float* c = coverage.at(x, y);
            c[0] = c[1] = c[2] = static_cast<float>(ink);
            c[3] = 1;
        }
    look.ink = {look.ink.L / weight, look.ink.a / weight, look.ink.b / weight};
    // Coverage relative to the sticker's own contrast, so a pale sticker has
    // as much outline as a dark one.
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x) {
            float* c = coverage.at(x, y);
            c[0] = c[1] = c[2] = std::min(1.0f, c[0] / static_cast<float>(0.35 * strongest));
        }
    const Image coarse = coverage.Scaled(kFormW, kFormH);
    for (int y = 0; y < kFormH; ++y)
        for (int x = 0; x < kFormW; ++x) look.form.push_back(coarse.at(x, y)[0]);
    return look;
}

// Colour families: hue and chroma count, lightness at half weight (a light
// and a dark green are both "the green one" at a glance).
double ColourDistance(const StickerLook& p, const StickerLook& q) {
    return std::hypot((p.ink.L - q.ink.L) / 2, p.ink.a - q.ink.a, p.ink.b - q.ink.b);
}

// 0 for the same outline, 1 for outlines that do not overlap.
double FormDistance(const StickerLook& p, const StickerLook& q) {
    double differ = 0, either = 0;
    for (std::size_t i = 0; i < p.form.size(); ++i) {
        differ += std::fabs(p.form[i] - q.form[i]);
        either += std::max(p.form[i], q.form[i]);
    }
    return differ / either;
}

// The symbols are flat stickers: a player tells two apart by colour or by
// outline, nothing else survives at tile size. Two faces of one colour
// family need clearly different outlines (a green club and a green shamrock
// do not have them). The gems share outlines by design and differ in colour
// and cut, the mahjong faces are read like text: the plain test above holds
// those.
TEST_F(ArtgenCatalog, SymbolFacesDifferInColourOrOutlineAtBoardSize) {
    constexpr double kSameColourFamily = 20, kSameOutline = 0.25;
    const int tileW = 42, tileH = 52;  // a tile of the largest board at 540 x 960
    const Image ground = FaceGround().Scaled(tileW, tileH);
    std::vector<std::pair<std::string, StickerLook>> looks;
    for (const Entry& e : catalog().entries())
        if (e.path.rfind("Cells/SymBol/", 0) == 0) looks.push_back({e.path, LookOf(e.picture().Scaled(tileW, tileH), ground)});
    ASSERT_EQ(looks.size(), 36u);
    for (std::size_t i = 0; i < looks.size(); ++i)
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const double colour = ColourDistance(looks[i].second, looks[j].second);
            const double form = FormDistance(looks[i].second, looks[j].second);
            EXPECT_FALSE(colour < kSameColourFamily && form < kSameOutline)
                << looks[i].first << " looks like " << looks[j].first << ": colour distance " << colour
                << ", outline distance " << form;
        }
}

// The help's rules are dark ink on a light card; the closing line ("Tap
// anywhere to close") sits at 1390 of 1480. A rule added to the list must
// not run into it: no rule ink in the band over and round that line.
TEST_F(ArtgenCatalog, HelpRulesEndAboveTheClosingLine) {
    for (const char* path : {"Menu/help", "Menu/help_zh"}) {
        const Entry* e = catalog().Find(path);
        ASSERT_NE(e, nullptr) << path;
        const Image img = e->picture();
        ASSERT_EQ(img.height(), 1480) << path;
        int lastInkRow = -1, inkInBand = 0;
        for (int y = 600; y < 1425; ++y)
            for (int x = 60; x < img.width() - 60; ++x) {
                const float* p = img.at(x, y);
                // The rules' ink and bullets; the closing line is lighter.
                if (p[3] > 0.5f && p[0] + p[1] + p[2] < 1.0f) {
                    lastInkRow = y;
                    inkInBand += y >= 1350;
                }
            }
        EXPECT_GT(lastInkRow, 1000) << path << ": the rules are missing";
        EXPECT_EQ(inkInBand, 0) << path << ": the rules run down to row " << lastInkRow;
    }
}

TEST_F(ArtgenCatalog, ClipsAreShortLoudEnoughAndClickFree) {
    for (const Entry& e : catalog().entries()) {
        if (e.kind != Kind::Wav) continue;
        const std::vector<float> s = e.sound();
        const float seconds = static_cast<float>(s.size()) / kSampleRate;
        EXPECT_GE(seconds, 0.1f) << e.path;
        EXPECT_LE(seconds, 1.5f) << e.path;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << e.path;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f) << e.path;
        EXPECT_LE(peak, 1.0f) << e.path;
        EXPECT_LT(std::fabs(s.front()), 0.02f) << e.path << " starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.02f) << e.path << " ends with a click";
        // No jump between neighbouring samples bigger than a loud 4 kHz tone makes.
        float jump = 0;
        for (std::size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::fabs(s[i] - s[i - 1]));
        EXPECT_LT(jump, 0.6f) << e.path;
    }
}

TEST_F(ArtgenCatalog, WritesFilesAndACompleteManifest) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("twinpath_artgen_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    GenerateOptions opt;
    opt.outDir = dir.string();
    opt.only = "inc_";  // a few files are enough; the manifest always lists everything
    std::string error;
    ASSERT_TRUE(Generate(catalog(), opt, &error)) << error;
    std::ifstream in(dir / "manifest.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), catalog().entries().size());
    std::ifstream png(dir / "Main/Inc/inc_200.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(DecodePng(bytes, &w, &h, &rgba));
    EXPECT_GT(w, 0);
    // A picture written now comes with its size; one left out, without.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Entry& e = catalog().entries()[i];
        const std::string listed = e.path + (e.kind == Kind::Png ? " png" : " wav");
        const bool written = e.kind == Kind::Png && e.path.find(opt.only) != std::string::npos;
        if (e.path == "Main/Inc/inc_200")
            EXPECT_EQ(lines[i], listed + " " + std::to_string(w) + " " + std::to_string(h));
        else if (written)
            EXPECT_EQ(lines[i].rfind(listed + " ", 0), 0u) << lines[i];
        else
            EXPECT_EQ(lines[i], listed);
    }
    EXPECT_FALSE(fs::exists(dir / "Main/1/play_back.png"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace twinpath::artgen

#endif  // TWINPATH_HAVE_ARTGEN
