#pragma once

// How the game's textures are sampled and how a glyph atlas starts, shared
// by the picture cache and both atlases. No SDL and no desktop-only GL: the
// page compiles it too.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/sdl/Gl.h"

namespace twinpath {

// Every picture is sampled the same way, with or without mipmap levels (a
// texture of one level is never read below it): a software GL builds its
// shaders anew for each way of sampling, and each build stays in memory.
inline void SamplePicture(GLenum target, int lastLevel) {
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, lastLevel);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Makes every texel of a `width` x `height` RGBA texture clear, in bands,
// so that no copy of the whole texture is ever held in memory.
inline void ClearTexture(GLuint texture, int width, int height) {
    constexpr int kBand = 64;
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(width) * kBand * 4, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += kBand)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(kBand, height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zeros.data());
}

// A clear texture of one level, sampled like every picture: a glyph atlas
// as it starts, or grows.
inline GLuint MakeAtlasTexture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SamplePicture(GL_TEXTURE_2D, 0);
    ClearTexture(t, width, height);
    return t;
}

}  // namespace twinpath
