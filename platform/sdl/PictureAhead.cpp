#include "platform/sdl/PictureAhead.h"

#include <utility>

namespace twinpath {

PictureAhead::PictureAhead(std::string path)
    : decoded_(std::async(std::launch::async, [path = std::move(path)] {
          Decoded d;
          d.ok = ReadPng(path, d.picture, d.error);
          return d;
      })) {}

PictureAhead::~PictureAhead() {
    if (decoded_.valid()) decoded_.wait();
}

bool PictureAhead::Take(RgbaImage& out, std::string& error) {
    if (!decoded_.valid()) {
        error = "the picture was taken already";
        return false;
    }
    Decoded d = decoded_.get();
    if (!d.ok) {
        error = std::move(d.error);
        return false;
    }
    out = std::move(d.picture);
    return true;
}

}  // namespace twinpath
