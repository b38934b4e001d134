/*
 * Draws a picture straight onto an X11 window with Xlib, without the GL. PutLaunchPicture checks
 * that the window is X11, has the picture's pixel size and uses 24-bit colour, then takes the
 * channel masks from its visual. ToWindowWords packs the RGBA bytes into 32-bit words by those
 * masks, and Xlib sends the words. Each refusal leaves its reason in `why`, and a build without
 * Xlib support always refuses.
 */
#include "platform/sdl/LaunchPicture.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(TWINPATH_HAS_XLIB)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <bit>

namespace twinpath {

namespace {

// The shift that puts an 8-bit channel under `mask`; -1 unless the mask is
// 8 bits in a row.
int ChannelShift(std::uint32_t mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0) return -1;
    const int shift = std::countr_zero(mask);
    // 0x00ff0000 has 16 trailing zeros and shifts down to 0xff, giving 16; a 5-bit mask such as
    // 0xf800 shifts down to 0x1f and gives -1.
    return (mask >> shift) == 0xffu ? shift : -1;
}

}  // namespace

bool ToWindowWords(const RgbaImage& picture, const PixelLayout& layout, std::vector<std::uint32_t>& words,
                   std::string& why) {
    const int red = ChannelShift(layout.redMask), green = ChannelShift(layout.greenMask),
              blue = ChannelShift(layout.blueMask);
    if (red < 0 || green < 0 || blue < 0) {
        why = "the window's pixels are not 8 bits a channel";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != count * 4) {
        why = "the picture has no pixels";
        return false;
    }
    words.resize(count);
    const std::uint8_t* p = picture.pixels.data();
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        if (p[3] != 255) {
            why = "the picture is not opaque";
            // Leaves no half-filled result behind when a see-through pixel turns up late.
            words.clear();
            return false;
        }
        // With shifts of 16, 8 and 0, the bytes 0x12, 0x34, 0x56 become 0x00123456; bits outside
        // the three masks stay zero.
        words[i] = std::uint32_t{p[0]} << red | std::uint32_t{p[1]} << green | std::uint32_t{p[2]} << blue;
    }
    return true;
}

bool PutLaunchPicture(SDL_Window* window, const RgbaImage& picture, std::string& why) {
#if defined(TWINPATH_HAS_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL requires the caller's version here before SDL_GetWindowWMInfo and fails without it.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = "not an X11 window";
        return false;
    }
    int width = 0, height = 0;
    // Compared in pixels, since a window's size in screen units can differ on a scaled display.
    SDL_GetWindowSizeInPixels(window, &width, &height);
    if (width != picture.width || height != picture.height) {
        why = "the window is not the picture's size";
        return false;
    }
    Display* display = info.info.x11.display;
    const Window target = info.info.x11.window;
    XWindowAttributes attributes;
    // The GL puts its frames on the window as words of the same layout,
    // whatever colour map a direct-colour visual has.
    if (!XGetWindowAttributes(display, target, &attributes) || !attributes.visual ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
        (attributes.depth != 24 && attributes.depth != 32)) {
        why = "the window's pixels are not 24-bit colour";
        return false;
    }
    const Visual& visual = *attributes.visual;
    const PixelLayout layout{static_cast<std::uint32_t>(visual.red_mask), static_cast<std::uint32_t>(visual.green_mask),
                             static_cast<std::uint32_t>(visual.blue_mask)};
    std::vector<std::uint32_t> words;
    if (!ToWindowWords(picture, layout, words, why)) return false;
    // The image borrows the memory of `words` rather than copying it; rows are packed, width * 4
    // bytes each.
    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(words.data()), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, width * 4);
    if (!image) {
        why = "the display cannot take the picture";
        return false;
    }
    // The words are in this machine's order; Xlib turns them round for a
    // display of the other.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    GC gc = XCreateGC(display, target, 0, nullptr);
    XPutImage(display, target, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    // XDestroyImage frees `data` as well, which would release memory that the vector owns and
    // frees again.
    image->data = nullptr;  // the words are ours
    XDestroyImage(image);
    // Xlib queues requests; this sends them and waits until the server has handled them, so the
    // picture does not sit in the queue after the return.
    XSync(display, False);
    return true;
#else
    (void)window;
    (void)picture;
    why = "not an X11 window";
    return false;
#endif
}

}  // namespace twinpath
