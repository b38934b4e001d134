#include "platform/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Log.h"
#include "platform/sdl/GlTextures.h"
#include "platform/sdl/HalfSize.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/PictureAhead.h"

namespace twinpath {

namespace {

// A drawn size a rounding error away from a texture's still counts as it.
constexpr float kSizeSlack = 1e-3f;

bool Unknown(Vec2 drawn) { return drawn.x <= 0 || drawn.y <= 0; }

bool DrawnSmaller(Vec2 drawn, int width, int height) {
    return Unknown(drawn) || drawn.x < static_cast<float>(width) - kSizeSlack ||
           drawn.y < static_cast<float>(height) - kSizeSlack;
}

bool DrawnLarger(Vec2 drawn, int width, int height) {
    return Unknown(drawn) || drawn.x > static_cast<float>(width) + kSizeSlack ||
           drawn.y > static_cast<float>(height) + kSizeSlack;
}

// Whether every texel bilinear sampling reads between the texture
// coordinates `from` and `to` of a side `n` texels long, and one more each
// way for rounding, lies in its middle half. That half maps the whole's
// coordinates by 2 * uv - 0.5: a scale and a shift by powers of two, which
// keep each sample on the same texels with the same weights, bar a
// rounding of the last bit.
bool SeenInMiddle(int n, float from, float to) {
    if (n < 8 || n % 4 != 0) return false;
    const float first = std::floor(from * static_cast<float>(n) - 0.5f) - 1;
    const float last = std::floor(to * static_cast<float>(n) - 0.5f) + 2;
    return first >= static_cast<float>(n / 4) && last < static_cast<float>(3 * n / 4);
}

}  // namespace

TextureCache::TextureCache(Log& log, std::string assetDir, std::function<void()> letGo, GlyphAtlasMaker glyphs)
    : log_(log), assetDir_(std::move(assetDir)), letGo_(std::move(letGo)), makeGlyphs_(std::move(glyphs)) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id != white_) glDeleteTextures(1, &t.id);
    for (auto& [name, f] : faceArrays_) glDeleteTextures(1, &f.texture);
    for (GLuint part : partsLetGo_) glDeleteTextures(1, &part);
    if (white_) glDeleteTextures(1, &white_);
    if (clear_) glDeleteTextures(1, &clear_);
}

void TextureCache::Init() {
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    SamplePicture(GL_TEXTURE_2D, 0);
    // A cube without a back picture shows its plain body there.
    const unsigned char clearPixel[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clearPixel);
    SamplePicture(GL_TEXTURE_2D, 0);
}

void TextureCache::BeginFrame(bool sceneStarting) {
    if (!partsLetGo_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(partsLetGo_.size()), partsLetGo_.data());
        partsLetGo_.clear();
    }
    ++frame_;
    sceneStarting_ = sceneStarting;
}

GlyphAtlas& TextureCache::Glyphs() {
    // The fonts open with the first text drawn: the title shows none.
    if (!fonts_) fonts_ = makeGlyphs_();
    return *fonts_;
}

void TextureCache::FlushGlyphs() {
    if (fonts_) fonts_->Flush();
}

void TextureCache::TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead) {
    picturesAhead_[image] = std::move(ahead);
}

GLuint TextureCache::PlainTextureAhead(const std::string& image, Vec2 drawn) {
    auto ahead = picturesAhead_.find(image);
    if (ahead == picturesAhead_.end()) return 0;
    RgbaImage picture, madeHalf;
    std::string error;
    const bool decoded = ahead->second->Take(picture, madeHalf, error);
    picturesAhead_.erase(ahead);
    if (!decoded || Unknown(drawn)) return 0;  // read the usual way, which says why it fails
    const int halvings = ExactHalvings(picture.width, picture.height, drawn.x, drawn.y);
    if (halvings > 1) return 0;
    // Held at the size drawn (or its exact double, halved as the first
    // mipmap level would be, on the decoding thread where it could tell),
    // it needs no levels.
    if (halvings == 1 && madeHalf.pixels.empty()) madeHalf = HalfSize(picture);
    const RgbaImage& upload = halvings == 1 ? madeHalf : picture;
    if (DrawnSmaller(drawn, upload.width, upload.height)) return 0;
    Held held{0, frame_, upload.width, upload.height, halvings, false};
    glGenTextures(1, &held.id);
    glBindTexture(GL_TEXTURE_2D, held.id);
    SamplePicture(GL_TEXTURE_2D, 0);  // before the pixels, as for pictures
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 upload.pixels.data());
    textures_[image] = held;
    return held.id;
}

PictureId TextureCache::Picture(const std::string& image, Vec2 drawnSize) {
    return PictureSeen(image, drawnSize, Vec2(0), Vec2(1)).id;
}

PicturePart TextureCache::PictureSeen(const std::string& image, Vec2 drawnSize, Vec2 seenMin, Vec2 seenMax) {
    if (image.empty()) return {white_};
    const Vec2 drawn = glm::abs(drawnSize);
    auto held = [&](GLuint id) {
        PicturePart part{id};
        auto it = textures_.find(image);
        if (it == textures_.end() || it->second.id != id) return part;
        if (it->second.middleAcross) part.scale.x = 2, part.offset.x = -0.5f;
        if (it->second.middleUp) part.scale.y = 2, part.offset.y = -0.5f;
        return part;
    };
    auto it = textures_.find(image);
    if (it == textures_.end()) {
        if (const GLuint plain = PlainTextureAhead(image, drawn)) return {plain};
        return held(LoadTexture(image, drawn, MaxPictureSide, false, 0, seenMin, seenMax));
    }
    Held& picture = it->second;
    picture.usedIn = frame_;
    if (picture.id == white_) return {white_};
    const bool tooSmall = picture.halvings > 0 && DrawnLarger(drawn, picture.width, picture.height);
    const bool needsLevels = !picture.mipmapped && DrawnSmaller(drawn, picture.width, picture.height);
    const bool cutOff = (picture.middleAcross && !SeenInMiddle(picture.width, seenMin.x, seenMax.x)) ||
                        (picture.middleUp && !SeenInMiddle(picture.height, seenMin.y, seenMax.y));
    if (!tooSmall && !needsLevels && !cutOff) return held(picture.id);
    // Drawn larger than it is held, smaller without mipmap levels, or
    // showing more than the part held: load it again, whole, for every size
    // it has been drawn at in this scene, into the same texture, which draws
    // gathered earlier in this frame still name. Those drew a part with
    // their own coordinates: it stays theirs until the next frame.
    const int halvings = picture.halvings;
    const bool mipmapped = picture.mipmapped;
    GLuint id = picture.id;
    if (picture.middleAcross || picture.middleUp) {
        partsLetGo_.push_back(id);
        id = 0;
    }
    textures_.erase(it);
    ++changes_;
    return held(LoadTexture(image, drawn, halvings, mipmapped, id));
}

GLuint TextureCache::LoadTexture(const std::string& image, Vec2 drawn, int maxHalvings, bool mipmapped, GLuint into,
                                 Vec2 seenMin, Vec2 seenMax) {
    ReleaseBeforeLoading();
    const std::string path = assetDir_ + "/" + image + ".png";
    std::string error;
    int width = 0, height = 0;
    if (!ReadPngSize(path, width, height, error)) {
        if (into) glDeleteTextures(1, &into);
        log_.Warn("Picture \"" + image + "\" cannot be loaded: " + error);
        textures_[image] = {white_, frame_};
        return white_;
    }
    const int halvings = Unknown(drawn) ? 0 : std::min(maxHalvings, ExactHalvings(width, height, drawn.x, drawn.y));
    Held picture{0, frame_, width >> halvings, height >> halvings, halvings, false};
    // Mipmap levels only for a picture drawn smaller than its texture:
    // drawn at its size or larger, the GL never reads them.
    picture.mipmapped = mipmapped || DrawnSmaller(drawn, picture.width, picture.height);
    const int levels = picture.mipmapped ? MipmapLevels(picture.width, picture.height) : 0;
    // Drawn magnified, a backdrop larger than the screen shows only its
    // middle: only that part is held (of a single level: one drawn smaller
    // shows all of itself somewhere in its levels).
    if (levels == 0 && !Unknown(drawn)) {
        picture.middleAcross = SeenInMiddle(picture.width, seenMin.x, seenMax.x);
        picture.middleUp = SeenInMiddle(picture.height, seenMin.y, seenMax.y);
    }
    const int partX = picture.middleAcross ? picture.width / 4 : 0;
    const int partY = picture.middleUp ? picture.height / 4 : 0;
    const int partWidth = picture.middleAcross ? picture.width / 2 : picture.width;
    const int partHeight = picture.middleUp ? picture.height / 2 : picture.height;
    const bool part = picture.middleAcross || picture.middleUp;
    picture.id = into;
    if (!picture.id) glGenTextures(1, &picture.id);
    glBindTexture(GL_TEXTURE_2D, picture.id);
    // Sampled as it will be before its levels are given: the GL then makes
    // its storage once for the levels it has (told after, a software GL
    // first guesses other storage and holds the two side by side for a while).
    SamplePicture(GL_TEXTURE_2D, levels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level <= levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, partWidth >> level), std::max(1, partHeight >> level),
                     0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (part) glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    // The levels are made here as the file is decoded and uploaded in
    // bands: neither the whole picture nor the GL's own mipmap making is
    // ever needed (on a software GL the first use of that alone costs more
    // memory than all the pictures of a scene).
    const bool read = ReadPngLevels(
        path, halvings, halvings + levels, 64,
        [&](int level, int y, int rows, const std::uint8_t* pixels) {
            if (part) {
                // The rows of the band that fall in the part, from its first column.
                const int top = std::max(y, partY), bottom = std::min(y + rows, partY + partHeight);
                if (top < bottom)
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top - partY, partWidth, bottom - top, GL_RGBA,
                                    GL_UNSIGNED_BYTE,
                                    pixels + (static_cast<std::size_t>(top - y) * picture.width + partX) * 4);
                return true;
            }
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, std::max(1, picture.width >> level), rows, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels);
            return true;
        },
        error);
    if (part) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (!read) {
        glDeleteTextures(1, &picture.id);
        log_.Warn("Picture \"" + image + "\" cannot be loaded: " + error);
        textures_[image] = {white_, frame_};
        return white_;
    }
    textures_[image] = picture;
    return picture.id;
}

FaceLayer TextureCache::Faces(const std::string& group, const std::string& image,
                              const std::function<std::vector<std::string>()>& groupImages) {
    auto it = faceArrays_.find(group);
    if (it == faceArrays_.end()) {
        ReleaseBeforeLoading();
        std::vector<std::string> images = groupImages();
        it = faceArrays_.emplace(group, LoadFaceArray(images)).first;
        it->second.held = std::move(images);
    }
    it->second.usedIn = frame_;
    FaceLayer faces{it->second.texture, -1};
    auto l = it->second.layers.find(image);
    if (l != it->second.layers.end()) faces.layer = l->second;
    return faces;
}

void TextureCache::HoldFaces(const std::string& group, const std::vector<std::string>& images) {
    auto it = faceArrays_.find(group);
    std::vector<std::string> wanted = images;
    if (it != faceArrays_.end()) {
        // A new scene's board holds its own faces only. Within a scene those
        // held stay: faces leave play as pairs go, and come back with an undo.
        const std::vector<std::string>& held = it->second.held;
        if (sceneStarting_ ? held == images : std::includes(held.begin(), held.end(), images.begin(), images.end()))
            return;
        if (!sceneStarting_) {
            wanted.clear();
            std::set_union(held.begin(), held.end(), images.begin(), images.end(), std::back_inserter(wanted));
        }
        glDeleteTextures(1, &it->second.texture);
        faceArrays_.erase(it);
        // The name may come back for the new array, its layers moved.
        ++changes_;
        if (letGo_) letGo_();
    }
    ReleaseBeforeLoading();
    FaceArray array = LoadFaceArray(wanted);
    array.held = std::move(wanted);
    array.usedIn = frame_;
    faceArrays_.emplace(group, std::move(array));
}

TextureCache::FaceArray TextureCache::LoadFaceArray(const std::vector<std::string>& images) {
    // Every face of the group in one texture array, so the whole board is
    // one draw. Sizes first: the array is made for the faces of the first
    // one's size.
    FaceArray array;
    std::vector<std::string> faces;
    int w = 0, h = 0;
    for (const std::string& name : images) {
        int fw = 0, fh = 0;
        std::string error;
        if (!ReadPngSize(assetDir_ + "/" + name + ".png", fw, fh, error)) {
            log_.Warn("Face \"" + name + "\" cannot be loaded: " + error);
            continue;
        }
        if (faces.empty()) w = fw, h = fh;
        if (fw != w || fh != h) {
            log_.Warn("Face \"" + name + "\" has another size than the rest of its style");
            continue;
        }
        faces.push_back(name);
    }
    if (faces.empty()) return array;
    // Levels made here as each face is decoded, as for pictures.
    const int levels = MipmapLevels(w, h);
    glGenTextures(1, &array.texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture);
    SamplePicture(GL_TEXTURE_2D_ARRAY, levels);  // before the levels, as for pictures
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level <= levels; ++level)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, std::max(1, w >> level), std::max(1, h >> level),
                     static_cast<GLsizei>(faces.size()), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    int layer = 0;
    for (const std::string& name : faces) {
        std::string error;
        const bool read = ReadPngLevels(
            assetDir_ + "/" + name + ".png", 0, levels, 64,
            [&](int level, int y, int rows, const std::uint8_t* pixels) {
                glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, y, layer, std::max(1, w >> level), rows, 1, GL_RGBA,
                                GL_UNSIGNED_BYTE, pixels);
                return true;
            },
            error);
        // A face that breaks off part way keeps its layer unused.
        if (read)
            array.layers[name] = layer;
        else
            log_.Warn("Face \"" + name + "\" cannot be loaded: " + error);
        ++layer;
    }
    return array;
}

std::vector<std::string> TextureCache::loadedPictures() const {
    std::vector<std::string> names;
    for (auto& [name, picture] : textures_)
        if (picture.id != white_) names.push_back(name);
    for (auto& [group, array] : faceArrays_) names.push_back(group);
    return names;
}

void TextureCache::ReleaseBeforeLoading() {
    if (!sceneStarting_) return;
    sceneStarting_ = false;
    ReleaseUnused();
}

void TextureCache::ReleaseUnused() {
    bool released = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.usedIn == frame_) {
            ++it;
            continue;
        }
        if (it->second.id != white_) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
        released = true;
    }
    for (auto it = faceArrays_.begin(); it != faceArrays_.end();) {
        if (it->second.usedIn == frame_) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = faceArrays_.erase(it);
        released = true;
    }
    // A freed texture name may come back for another picture.
    if (released) {
        ++changes_;
        if (letGo_) letGo_();
    }
}

}  // namespace twinpath
