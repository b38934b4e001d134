/*
 * Reads a PNG, and may shrink a copy of it, on another thread while the owner goes on. Take and
 * AtSize both get the result through Wait, which blocks until it is there and then stores it in
 * the object. AtSize only lends a pointer into that store, valid until Take moves the pictures
 * out.
 */
#include "platform/sdl/PictureAhead.h"

#include <utility>

#include "platform/sdl/HalfSize.h"

namespace twinpath {

PictureAhead::PictureAhead(std::string path, int halfForWidth, int halfForHeight)
    : decoding_(std::async(std::launch::async, [path = std::move(path), halfForWidth, halfForHeight] {
          Decoded d;
          d.ok = ReadPng(path, d.picture, d.error);
          // For a half size of 400 x 300, an 800 x 600 picture gets a copy and an 800 x 599 one
          // does not.
          if (d.ok && halfForWidth > 0 && halfForHeight > 0 && d.picture.width >= 2 * halfForWidth &&
              d.picture.height >= 2 * halfForHeight)
              d.half = HalfSize(d.picture);
          return d;
      })) {}

PictureAhead::~PictureAhead() {
    if (decoding_.valid()) decoding_.wait();
}

PictureAhead::Decoded& PictureAhead::Wait() {
    // get() leaves the future invalid, so later calls go straight to the stored result.
    if (decoding_.valid()) decoded_ = decoding_.get();
    return decoded_;
}

bool PictureAhead::Take(RgbaImage& out, RgbaImage& half, std::string& error) {
    if (taken_) {
        error = "the picture was taken already";
        return false;
    }
    Decoded& d = Wait();
    // Set before the result is looked at, so a failed decode counts as taken too.
    taken_ = true;
    if (!d.ok) {
        error = std::move(d.error);
        return false;
    }
    out = std::move(d.picture);
    half = std::move(d.half);
    return true;
}

const RgbaImage* PictureAhead::AtSize(int width, int height) {
    if (taken_) return nullptr;
    const Decoded& d = Wait();
    if (!d.ok) return nullptr;
    for (const RgbaImage* image : {&d.picture, &d.half})
        if (!image->pixels.empty() && image->width == width && image->height == height) return image;
    return nullptr;
}

}  // namespace twinpath
