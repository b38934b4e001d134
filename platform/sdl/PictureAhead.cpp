#include "platform/sdl/PictureAhead.h"

#include <utility>

#include "platform/sdl/HalfSize.h"

namespace twinpath {

PictureAhead::PictureAhead(std::string path, int halfForWidth, int halfForHeight)
    : decoded_(std::async(std::launch::async, [path = std::move(path), halfForWidth, halfForHeight] {
          Decoded d;
          d.ok = ReadPng(path, d.picture, d.error);
          if (d.ok && halfForWidth > 0 && halfForHeight > 0 && d.picture.width >= 2 * halfForWidth &&
              d.picture.height >= 2 * halfForHeight)
              d.half = HalfSize(d.picture);
          return d;
      })) {}

PictureAhead::~PictureAhead() {
    if (decoded_.valid()) decoded_.wait();
}

bool PictureAhead::Take(RgbaImage& out, RgbaImage& half, std::string& error) {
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
    half = std::move(d.half);
    return true;
}

}  // namespace twinpath
