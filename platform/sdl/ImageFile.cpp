/*
 * Reads and writes PNG files as 8-bit RGBA, by two routes through libpng. ReadPng and WritePng use
 * its simplified API on whole pictures. ReadPngSize and ReadPngLevels go through OpenPng, which
 * checks the signature, sets up the reader and lets ReadHeader choose the conversions;
 * ReadPngLevels then pulls rows with ReadRow and pushes them into a LevelChain, which hands bands
 * to the caller. A PngFile holds the open file, the libpng state and the last error text for that
 * second route.
 */
#include "platform/sdl/ImageFile.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/sdl/MipmapChain.h"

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
        // Runs on every way out of the functions that own a PngFile, including a failure halfway
        // through OpenPng, so each member is tested first.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// libpng does not allow an error handler to return, so this one saves the text, cut to fit
// `message`, and jumps to the latest setjmp. The caller there returns false and the text is copied
// into `error`.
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
    // OpenPng has already read the 8 signature bytes from the file, so libpng must not expect them
    // again.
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
    // Pictures with no alpha of their own get an opaque fourth byte; those with a tRNS chunk got
    // their alpha from it above.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(f.png, f.info, PNG_INFO_tRNS))
        png_set_filler(f.png, 0xff, PNG_FILLER_AFTER);
    interlaced = png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE;
    png_read_update_info(f.png, f.info);
    // The row size after all conversions must be exactly four bytes a pixel, because ReadRow
    // writes that much into a buffer its caller sized as width * 4.
    if (png_get_rowbytes(f.png, f.info) != static_cast<png_size_t>(w) * 4) {
        std::snprintf(f.message, sizeof f.message, "unsupported pixel layout");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ReadRow(PngFile& f, std::uint8_t* row) {
    // Set again for each row: the jump point made in ReadHeader died when that function returned,
    // and jumping to it would be undefined.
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
    // libpng keeps the address of `f` for OnPngError, so the PngFile must stay where it is while
    // `png` lives.
    f.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &f, OnPngError, OnPngWarning);
    f.info = f.png ? png_create_info_struct(f.png) : nullptr;
    // Also covers a failed `png`, since `info` is then null.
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

}  // namespace

bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE and the final read, which both go by this format.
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
    // On failure `out` already has its new size and buffer, so only the return value tells whether
    // its pixels are usable.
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

// Bands may already have been handed out when a later row fails, so a receiver can count its
// levels complete only once this returns true.
bool ReadPngLevels(const std::string& path, int firstLevel, int lastLevel, int bandRows, const PngBand& band,
                   std::string& error) {
    PngFile f;
    int width = 0, height = 0;
    bool interlaced = false;
    if (!OpenPng(path, f, width, height, interlaced, error)) return false;
    // A 512 x 256 picture has 9 levels below itself, so a `lastLevel` of 9 passes and 10 is
    // refused.
    if (firstLevel < 0 || lastLevel < firstLevel || MipmapLevels(width, height) < lastLevel) {
        error = "has no exact mipmap levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel);
        return false;
    }
    // The chain keeps a reference to `band`, not a copy; the parameter outlives it here.
    mipmap::LevelChain chain(width, height, firstLevel, lastLevel, std::max(1, bandRows), band);
    if (interlaced) {
        // Rows of an interlaced file are complete only after the last pass:
        // it is decoded whole.
        RgbaImage whole;
        // Opens the file a second time by its path; `f` has served only for the header and size
        // checks.
        if (!ReadPng(path, whole, error)) return false;
        for (int y = 0; y < height; ++y)
            if (!chain.Push(whole.pixels.data() + static_cast<std::size_t>(y) * width * 4)) {
                error = "stopped";
                return false;
            }
    } else {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            if (!ReadRow(f, row.data())) {
                error = f.message;
                return false;
            }
            if (!chain.Push(row.data())) {
                error = "stopped";
                return false;
            }
        }
    }
    // Sends what is left short of a full band: 100 rows in bands of 32 go out as three full bands,
    // then 4 rows here.
    if (!chain.Finish()) {
        error = "stopped";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // libpng reads width * height * 4 bytes without knowing the vector's length, so a short one
    // must be stopped here; extra bytes are ignored.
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
