#pragma once

#include <future>
#include <string>

#include "platform/sdl/ImageFile.h"

namespace twinpath {

// One picture file decoded on a thread of its own, started before the
// window opens, so the first frame need not wait for both one after the
// other.
class PictureAhead {
public:
    // A picture at least twice `halfFor` both ways is also made at half
    // its size there, as it will be drawn (0 x 0: never).
    explicit PictureAhead(std::string path, int halfForWidth = 0, int halfForHeight = 0);
    ~PictureAhead();  // waits for the decode if nobody took it
    PictureAhead(const PictureAhead&) = delete;
    PictureAhead& operator=(const PictureAhead&) = delete;

    // Waits for the decode. False (with `error` set) when the file could not
    // be read; a second call fails as well. `half` is the half-size copy,
    // or empty where none was made.
    bool Take(RgbaImage& out, RgbaImage& half, std::string& error);
    // Waits for the decode and shows the picture, or its half-size copy,
    // when one of them is `width` x `height`; null otherwise, or once taken.
    const RgbaImage* AtSize(int width, int height);

private:
    struct Decoded {
        bool ok = false;
        RgbaImage picture, half;
        std::string error;
    };
    Decoded& Wait();

    std::future<Decoded> decoding_;
    Decoded decoded_;
    bool taken_ = false;
};

}  // namespace twinpath
