#pragma once

// The pictures a draw list names, held in GL textures by picture: each is
// held at the (exactly halved) size it is drawn at, with mipmap levels
// only when drawn smaller than that, the faces of a tile style in one
// texture array, and a scene's pictures are let go before the next scene's
// load. Its picture handles are the textures' GL names, so a submit binds
// them as they are.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/Gl.h"
#include "render/PictureSource.h"

namespace twinpath {

class Log;
class PictureAhead;

// The platform's glyphs: rasterized as they are asked for on the desktop,
// baked beforehand in the browser. Made with the first text drawn.
using GlyphAtlasMaker = std::function<std::unique_ptr<GlyphAtlas>()>;

class TextureCache : public PictureSource {
public:
    // `letGo` runs after textures were freed: a software GL holds on to
    // what its last draw sampled until a later draw samples others.
    TextureCache(Log& log, std::string assetDir, std::function<void()> letGo, GlyphAtlasMaker glyphs);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The plain white and clear pictures; on the current context.
    void Init();
    // Before a frame is gathered. On the first frame of a new scene, what
    // that frame has not asked for before its first load is freed, so the
    // old scene's pictures and the new ones are not held at once (one that
    // a lasting object still shows comes back from its file).
    void BeginFrame(bool sceneStarting);

    // A picture drawn smaller than its file is held at the exactly halved
    // size it is drawn from, and without mipmap levels while it is never
    // drawn smaller than that.
    PictureId Picture(const std::string& image, Vec2 drawnSize) override;
    // A picture drawn at least at its size of which the screen shows no
    // more than its middle half across (or up) is held as that half only.
    PicturePart PictureSeen(const std::string& image, Vec2 drawnSize, Vec2 seenMin, Vec2 seenMax) override;
    PictureId ClearPicture() override { return clear_; }
    FaceLayer Faces(const std::string& group, const std::string& image,
                    const std::function<std::vector<std::string>()>& groupImages) override;
    // The array of `group` holds the faces in play, not every face of the
    // style (34 of 42 on an Easy board): one that comes into play later
    // loads the array again with it, and a new scene's with its own only.
    void HoldFaces(const std::string& group, const std::vector<std::string>& images) override;
    GlyphAtlas& Glyphs() override;
    // Uploads the glyphs rasterized since the last call.
    void FlushGlyphs();
    GLuint white() const { return white_; }

    // The picture `image` comes from `ahead` (decoded while the window
    // opened) the first time it is drawn. Drawn at its own size or at exactly
    // half of it, it goes up at that size without mipmaps.
    void TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead);
    // Frees the pictures the frame gathered last did not draw (after a scene
    // load: the old scene's, unless an object that outlives scenes still
    // shows them). They load again when a frame needs them.
    void ReleaseUnused();
    // Image keys of the pictures held in textures (face arrays by group).
    std::vector<std::string> loadedPictures() const;
    // Counts the times a texture name may have come to show something else
    // (freed and given out again, or loaded again at another size): a list
    // that matches the one on screen by names no longer shows the same.
    long changes() const { return changes_; }

private:
    struct FaceArray {
        GLuint texture = 0;
        std::map<std::string, int> layers;
        // The faces asked for, loaded or not (one that cannot be loaded is
        // not asked for again).
        std::vector<std::string> held;
        long usedIn = 0;  // the last frame that drew it
    };
    struct Held {
        GLuint id = 0;
        long usedIn = 0;
        // The texture's size: the file's, halved `halvings` times when it
        // is only ever drawn that small.
        int width = 0, height = 0, halvings = 0;
        bool mipmapped = false;
        // The texture holds only the middle half of the picture across
        // (from a quarter of its width to three quarters), or up.
        bool middleAcross = false, middleUp = false;
    };

    // Loads a picture for `drawn` (positive sides, zero when unknown), held
    // at most `maxHalvings` times halved, with mipmap levels when it is drawn
    // smaller than it is held or `mipmapped` asks for them; into the texture
    // `into` when given.
    // `seenMin`/`seenMax`: the texture coordinates the screen shows (a
    // texture of one level may hold just them).
    GLuint LoadTexture(const std::string& image, Vec2 drawn, int maxHalvings, bool mipmapped, GLuint into = 0,
                       Vec2 seenMin = Vec2(0), Vec2 seenMax = Vec2(1));
    // The picture taken ahead for `image` as a texture without mipmap
    // levels, or 0 when there is none or it is not drawn at its size or
    // exactly half of it (it is then read from its file as usual).
    GLuint PlainTextureAhead(const std::string& image, Vec2 drawn);
    FaceArray LoadFaceArray(const std::vector<std::string>& images);
    void ReleaseBeforeLoading();

    Log& log_;
    std::string assetDir_;
    std::function<void()> letGo_;
    std::map<std::string, Held> textures_;
    std::map<std::string, FaceArray> faceArrays_;
    std::map<std::string, std::unique_ptr<PictureAhead>> picturesAhead_;
    // Parts of pictures loaded whole since this frame began, which draws
    // gathered before still sample.
    std::vector<GLuint> partsLetGo_;
    GLuint white_ = 0, clear_ = 0;
    GlyphAtlasMaker makeGlyphs_;
    std::unique_ptr<GlyphAtlas> fonts_;
    long frame_ = 0;  // frames gathered
    bool sceneStarting_ = false;  // this frame is the first of a new scene
    long changes_ = 0;
};

}  // namespace twinpath
