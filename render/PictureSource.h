#pragma once

// What the draw list builder asks of the platform for pictures: a handle
// for each picture as it is drawn, the face arrays of the tile styles and
// the glyph atlas of the texts. The platform loads and holds them; the
// builder only names them.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/TextMesh.h"
#include "render/DrawList.h"

namespace twinpath {

// The glyphs texts are laid out from, in one picture.
class GlyphAtlas : public GlyphSource {
public:
    virtual bool ok() const = 0;
    // The screen's size in pixels, before its texts: glyphs made beforehand
    // for a few screens are taken from the nearest one's.
    virtual void SetScreen(int /*width*/, int /*height*/) {}
    // For a canvas drawn `scale` times its reference size: glyphs asked for
    // next are rasterized that much larger, so text stays sharp.
    virtual void SetScale(float scale) = 0;
    // Changes when glyphs placed earlier moved (the atlas grew or started
    // over): text gathered before that must be gathered again.
    virtual long generation() const = 0;
    virtual PictureId picture() const = 0;
    // Before a frame is drawn: hands the glyphs placed since the last call
    // to the picture (nothing to do where they were all there before).
    virtual void Flush() {}
};

// A face array and one face's layer in it (-1: not in it).
struct FaceLayer {
    PictureId array = 0;
    int layer = -1;
};

// A picture as drawn: its handle, and where the whole picture's texture
// coordinates fall in what the handle holds (uv * scale + offset), which
// may be only the part of it the screen shows.
struct PicturePart {
    PictureId id = 0;
    Vec2 scale{1}, offset{0};
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture `image` ("": plain white) as drawn `drawnSize` pixels
    // large on screen (zero where unknown, as in the 3D scene). Never 0: a
    // picture that cannot be loaded is plain white, and says so once.
    virtual PictureId Picture(const std::string& image, Vec2 drawnSize) = 0;
    // The same, where only the texture coordinates from `seenMin` to
    // `seenMax` (0 to 1 across, top row at v 0) fall on the screen: a
    // source may hold just that part of it.
    virtual PicturePart PictureSeen(const std::string& image, Vec2 drawnSize, Vec2 /*seenMin*/, Vec2 /*seenMax*/) {
        return {Picture(image, drawnSize)};
    }
    // A clear picture: the body of a cube without a back picture shows.
    virtual PictureId ClearPicture() = 0;
    // The texture array that holds every face of `group` (one draw for a
    // whole board), and `image`'s layer in it. `groupImages` lists the
    // group's pictures; it is asked only when the array is not held yet.
    virtual FaceLayer Faces(const std::string& group, const std::string& image,
                            const std::function<std::vector<std::string>()>& groupImages) = 0;
    // Before a frame's cubes ask for their faces: the faces of `group` the
    // frame shows (sorted). A source may then hold only those in its array,
    // and any it held before.
    virtual void HoldFaces(const std::string& /*group*/, const std::vector<std::string>& /*images*/) {}
    // The glyph atlas, opened on the first call: a screen without text
    // opens no font.
    virtual GlyphAtlas& Glyphs() = 0;
};

}  // namespace twinpath
