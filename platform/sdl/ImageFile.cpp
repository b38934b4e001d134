#include "platform/sdl/ImageFile.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace twinpath {

namespace {

// One open file for libpng's row-by-row reader. libpng reports errors by
// jumping back to a setjmp; the functions that hold one (ReadHeader,
// ReadRow) keep no C++ objects of their own, so nothing is skipped.
struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = "";
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* f = static_cast<PngFile*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit RGBA rows whatever the file holds.
bool ReadHeader(PngFile& f, int& width, int& height, bool& interlaced) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_init_io(f.png, f.file);
    png_set_sig_bytes(f.png, 8);
    png_set_user_limits(f.png, MaxPictureSide, MaxPictureSide);
    png_read_info(f.png, f.info);
    const png_uint_32 w = png_get_image_width(f.png, f.info), h = png_get_image_height(f.png, f.info);
    const int depth = png_get_bit_depth(f.png, f.info);
    const int type = png_get_color_type(f.png, f.info);
    if (depth == 16) png_set_strip_16(f.png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(f.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(f.png);
    if (png_get_valid(f.png, f.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(f.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(f.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(f.png, f.info, PNG_INFO_tRNS))
        png_set_filler(f.png, 0xff, PNG_FILLER_AFTER);
    interlaced = png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE;
    png_read_update_info(f.png, f.info);
    if (png_get_rowbytes(f.png, f.info) != static_cast<png_size_t>(w) * 4) {
        std::snprintf(f.message, sizeof f.message, "unsupported pixel layout");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ReadRow(PngFile& f, std::uint8_t* row) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_read_row(f.png, row, nullptr);
    return true;
}

bool OpenPng(const std::string& path, PngFile& f, int& width, int& height, bool& interlaced, std::string& error) {
    f.file = std::fopen(path.c_str(), "rb");
    if (!f.file) {
        error = "cannot open the file";
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, f.file) != sizeof signature || png_sig_cmp(signature, 0, 8)) {
        error = "not a PNG file";
        return false;
    }
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &f, OnPngError, OnPngWarning);
    f.info = f.png ? png_create_info_struct(f.png) : nullptr;
    if (!f.info) {
        error = "out of memory";
        return false;
    }
    if (!ReadHeader(f, width, height, interlaced)) {
        error = f.message;
        return false;
    }
    if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide) {
        error = "unsupported picture size";
        return false;
    }
    return true;
}

// Rows go in at full width and come out halved `halvings` times, gathered
// into bands.
class Halving {
public:
    Halving(int width, int halvings, int bandRows, const PngBand& band)
        : band_(band), bandRows_(bandRows), outWidth_(width >> halvings) {
        for (int i = 0; i < halvings; ++i) {
            upper_.emplace_back(static_cast<std::size_t>(width >> i) * 4);
            halved_.emplace_back(static_cast<std::size_t>(width >> (i + 1)) * 4);
        }
        hasUpper_.assign(upper_.size(), false);
        out_.reserve(static_cast<std::size_t>(outWidth_) * 4 * bandRows);
    }
    // False when the band receiver stopped the reading.
    bool Push(const std::uint8_t* row) { return Push(0, row); }
    bool Finish() { return Send(); }

private:
    bool Push(std::size_t level, const std::uint8_t* row) {
        if (level == upper_.size()) {
            out_.insert(out_.end(), row, row + static_cast<std::size_t>(outWidth_) * 4);
            return out_.size() < static_cast<std::size_t>(outWidth_) * 4 * bandRows_ || Send();
        }
        std::vector<std::uint8_t>& upper = upper_[level];
        if (!hasUpper_[level]) {
            std::memcpy(upper.data(), row, upper.size());
            hasUpper_[level] = true;
            return true;
        }
        hasUpper_[level] = false;
        // Each row pair averaged across first, then the two averages down,
        // rounding at each step: the order the GL's mipmap levels come in.
        const std::size_t half = upper.size() / 8;
        std::vector<std::uint8_t>& halved = halved_[level];
        for (std::size_t x = 0; x < half; ++x)
            for (std::size_t c = 0; c < 4; ++c) {
                const int top = (upper[8 * x + c] + upper[8 * x + 4 + c] + 1) >> 1;
                const int bottom = (row[8 * x + c] + row[8 * x + 4 + c] + 1) >> 1;
                halved[4 * x + c] = static_cast<std::uint8_t>((top + bottom + 1) >> 1);
            }
        return Push(level + 1, halved.data());
    }
    bool Send() {
        if (out_.empty()) return true;
        const int rows = static_cast<int>(out_.size() / (static_cast<std::size_t>(outWidth_) * 4));
        const bool go = band_(sent_, rows, out_.data());
        sent_ += rows;
        out_.clear();
        return go;
    }

    const PngBand& band_;
    int bandRows_, outWidth_, sent_ = 0;
    std::vector<std::vector<std::uint8_t>> upper_;   // the waiting upper row of each halving
    std::vector<std::vector<std::uint8_t>> halved_;  // the row each halving hands on
    std::vector<bool> hasUpper_;
    std::vector<std::uint8_t> out_;
};

}  // namespace

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes before allocating for them.
    if (image.width == 0 || image.height == 0 || image.width > MaxPictureSide || image.height > MaxPictureSide) {
        png_image_free(&image);
        error = "unsupported picture size";
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
    PngFile f;
    bool interlaced = false;
    return OpenPng(path, f, width, height, interlaced, error);
}

int ExactHalvings(int width, int height, float minWidth, float minHeight) {
    // A drawn size a rounding error above a halved side still fits it.
    constexpr float kSlack = 1e-3f;
    minWidth = std::fabs(minWidth);
    minHeight = std::fabs(minHeight);
    if (minWidth <= 0 || minHeight <= 0) return 0;
    int halvings = 0;
    while (width % 2 == 0 && height % 2 == 0 && static_cast<float>(width / 2) + kSlack >= minWidth &&
           static_cast<float>(height / 2) + kSlack >= minHeight) {
        width /= 2;
        height /= 2;
        ++halvings;
    }
    return halvings;
}

bool ReadPngBands(const std::string& path, int halvings, int bandRows, const PngBand& band, std::string& error) {
    PngFile f;
    int width = 0, height = 0;
    bool interlaced = false;
    if (!OpenPng(path, f, width, height, interlaced, error)) return false;
    if (halvings < 0 || ExactHalvings(width, height, 1, 1) < halvings) {
        error = "cannot be halved " + std::to_string(halvings) + " times exactly";
        return false;
    }
    Halving halving(width, halvings, std::max(1, bandRows), band);
    if (interlaced) {
        // Rows of an interlaced file are complete only after the last pass:
        // it is decoded whole.
        RgbaImage whole;
        if (!ReadPng(path, whole, error)) return false;
        for (int y = 0; y < height; ++y)
            if (!halving.Push(whole.pixels.data() + static_cast<std::size_t>(y) * width * 4)) {
                error = "stopped";
                return false;
            }
        return halving.Finish();
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        if (!ReadRow(f, row.data())) {
            error = f.message;
            return false;
        }
        if (!halving.Push(row.data())) {
            error = "stopped";
            return false;
        }
    }
    if (!halving.Finish()) {
        error = "stopped";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace twinpath
