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
    explicit PictureAhead(std::string path);
    ~PictureAhead();  // waits for the decode if nobody took it
    PictureAhead(const PictureAhead&) = delete;
    PictureAhead& operator=(const PictureAhead&) = delete;

    // Waits for the decode. False (with `error` set) when the file could not
    // be read; a second call fails as well.
    bool Take(RgbaImage& out, std::string& error);

private:
    struct Decoded {
        bool ok = false;
        RgbaImage picture;
        std::string error;
    };
    std::future<Decoded> decoded_;
};

}  // namespace twinpath
