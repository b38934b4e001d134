// The picture files of the browser build, decoded with stb_image (no
// libpng there). The same answers as the desktop's reader: 8-bit RGBA, top
// row first, and mipmap levels made as the GL makes them.

#include <cstdio>
#include <memory>

#include "platform/sdl/ImageFile.h"
#include "platform/sdl/MipmapChain.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace twinpath {

namespace {

struct StbPixels {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The file's size from its header; false (with `error`) when it is no PNG
// or too large to take.
bool Header(std::FILE* file, int& width, int& height, std::string& error) {
    int channels = 0;
    if (!stbi_info_from_file(file, &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG file";
        return false;
    }
    std::fseek(file, 0, SEEK_SET);
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide) {
        error = "unsupported picture size";
        return false;
    }
    return true;
}

bool Decode(const std::string& path, RgbaImage& out, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    int width = 0, height = 0;
    if (!Header(file.get(), width, height, error)) return false;
    int channels = 0;
    std::unique_ptr<stbi_uc, StbPixels> pixels(stbi_load_from_file(file.get(), &width, &height, &channels, 4));
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "damaged PNG file";
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) { return Decode(path, out, error); }

bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    return Header(file.get(), width, height, error);
}

// The picture is decoded whole (stb has no row reader), then handed to the
// level chain row by row as the desktop's reader does.
bool ReadPngLevels(const std::string& path, int firstLevel, int lastLevel, int bandRows, const PngBand& band,
                   std::string& error) {
    RgbaImage whole;
    if (!Decode(path, whole, error)) return false;
    if (firstLevel < 0 || lastLevel < firstLevel || MipmapLevels(whole.width, whole.height) < lastLevel) {
        error = "has no exact mipmap levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel);
        return false;
    }
    mipmap::LevelChain chain(whole.width, whole.height, firstLevel, lastLevel, std::max(1, bandRows), band);
    for (int y = 0; y < whole.height; ++y)
        if (!chain.Push(whole.pixels.data() + static_cast<std::size_t>(y) * whole.width * 4)) {
            error = "stopped";
            return false;
        }
    if (!chain.Finish()) {
        error = "stopped";
        return false;
    }
    return true;
}

// The page takes its pictures with the browser's own tools.
bool WritePng(const std::string&, int, int, const std::vector<std::uint8_t>&) { return false; }

}  // namespace twinpath
