#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/CubeModel.h"
#include "engine/Engine.h"
#include "engine/TextMesh.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/HalfSize.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/PictureAhead.h"

namespace twinpath {

namespace {

// Shader bodies: BuildProgram puts the version line and precisions in
// front, so the same text serves OpenGL 3.3 core and OpenGL ES 3.0.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aPart;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in float iLayer;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out float vPart;
out vec4 vColor;
out float vLayer;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
    // For a model made of rotation and scale, the inverse transpose is the
    // model itself applied to the normal divided by the squared scales.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
    vUv = aUv;
    vPart = aPart;
    vColor = iColor;
    vLayer = iLayer;
}
)";

// One small program per mesh kind, and for the tile cube one per part: a
// software rasterizer runs every branch of a shader for every fragment,
// so a face would pay for the rim's highlight and the back's picture too.
// Each part is lit in the same steps it always was, so the pixels are the
// same as from one program for the whole cube. This light goes in front of
// each part's shader.
const char* kCubeLight = R"(in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec4 uBody;
out vec4 fragColor;
float Light(vec3 n) {
    return 0.48 + 0.6 * max(dot(n, -uLightDir), 0.0);
}
)";

const char* kCubeFaceFragment = R"(in vec2 vUv;
in float vLayer;
uniform sampler2DArray uFaces;
void main() {
    // The flat front: the ivory body under the face picture.
    vec3 n = normalize(vNormal);
    vec3 body = uBody.rgb;
    if (vLayer >= 0.0) {
        vec4 face = texture(uFaces, vec3(vUv, vLayer));
        body = mix(body, face.rgb, face.a);
    }
    fragColor = vec4(body * Light(n), 1.0);
}
)";

const char* kCubeRimFragment = R"(void main() {
    // The rounded rim and the sides: plain body with a highlight.
    vec3 n = normalize(vNormal);
    vec3 h = normalize(-uLightDir + vec3(0.0, 0.0, -1.0));
    float shine = pow(max(dot(n, h), 0.0), 24.0) * 0.18;
    fragColor = vec4(uBody.rgb * Light(n) + vec3(shine), 1.0);
}
)";

const char* kCubeBackFragment = R"(in vec2 vUv;
uniform sampler2D uTex;
void main() {
    // The flat back: the body under the back picture.
    vec4 back = texture(uTex, vUv);
    fragColor = vec4(mix(uBody.rgb, back.rgb, back.a) * Light(normalize(vNormal)), 1.0);
}
)";

const char* kMarkerFragment = R"(in vec2 vUv;
in float vPart;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    // Marker shell: its picture on the front, a light tint elsewhere.
    vec4 t = vPart < 0.5 ? texture(uTex, vUv) : vec4(1.0, 1.0, 1.0, 0.25);
    fragColor = t * vColor;
}
)";

const char* kFlatFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

const char* kQuadVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kQuadFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

void PutMatrix(float* out, const Mat4& m) {
    const float* p = &m[0][0];
    std::copy(p, p + 16, out);
}

// Every picture is sampled the same way, with or without mipmap levels (a
// texture of one level is never read below it): a software GL builds its
// shaders anew for each way of sampling, and each build stays in memory.
void SamplePicture(GLenum target, int lastLevel) {
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, lastLevel);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

Renderer::Renderer(Log& log, std::string assetDir) : log_(log), assetDir_(std::move(assetDir)) {}

Renderer::~Renderer() {
    for (auto& [name, m] : models_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [name, t] : textures_)
        if (t.id != white_) glDeleteTextures(1, &t.id);
    for (auto& [name, f] : faceArrays_) glDeleteTextures(1, &f.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (clear_) glDeleteTextures(1, &clear_);
    if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
    if (copyColor_) glDeleteRenderbuffers(1, &copyColor_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    for (GLuint program : meshPrograms_)
        if (program) glDeleteProgram(program);
    if (quadProgram_) glDeleteProgram(quadProgram_);
}

bool Renderer::BuildMeshPrograms() {
    if (meshProgramsTried_) return meshPrograms_[0] != 0;
    meshProgramsTried_ = true;
    const std::string meshFragments[kMeshShaders] = {
        std::string(kCubeLight) + kCubeFaceFragment, std::string(kCubeLight) + kCubeRimFragment,
        std::string(kCubeLight) + kCubeBackFragment, kMarkerFragment, kFlatFragment};
    const Vec3 light = glm::normalize(Vec3(0.35f, -0.55f, 1.0f));
    for (int shader = 0; shader < kMeshShaders; ++shader) {
        std::string error;
        const GLuint program = BuildProgram(kMeshVertex, meshFragments[shader].c_str(), error);
        if (!program) {
            log_.Error("Cannot build the shaders of the cubes: " + error + "; no cube is drawn");
            for (GLuint& built : meshPrograms_) {
                if (built) glDeleteProgram(built);
                built = 0;
            }
            return false;
        }
        meshPrograms_[shader] = program;
        // Samplers and the light never change; the rest is set per draw.
        // A uniform a program does not use has no location and is skipped.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTex"), 0);
        glUniform1i(glGetUniformLocation(program, "uFaces"), 1);
        glUniform3f(glGetUniformLocation(program, "uLightDir"), light.x, light.y, light.z);
        glUniform4f(glGetUniformLocation(program, "uBody"), 0.97f, 0.94f, 0.84f, 1.0f);
        meshViewProj_[shader] = glGetUniformLocation(program, "uViewProj");
    }
    glUseProgram(0);
    return true;
}

bool Renderer::Init(std::string& error) {
    // The cubes' programs wait for the first frame with cubes, or the end
    // of the first frame (BuildMeshPrograms): the title has none.
    quadProgram_ = BuildProgram(kQuadVertex, kQuadFragment, error);
    if (!quadProgram_) return false;
    glUseProgram(quadProgram_);
    glUniform1i(glGetUniformLocation(quadProgram_, "uTex"), 0);
    quadMvp_ = glGetUniformLocation(quadProgram_, "uMvp");
    glUseProgram(0);

    const Vec3 half(CubeModel::Width / 2, CubeModel::Height / 2, CubeModel::Depth / 2);
    // The cube is opaque: its parts drawn one after the other give the same
    // pixels as drawn together. The marker shell is blended, so its
    // triangles keep their order.
    models_["cube"] = MakeModel(RoundedBox(half, Vec3(0.022f, 0.022f, 0.09f), 2, 1), {kCubeFace, kCubeRim, kCubeBack});
    // The marker shell stands just proud of the cube all round.
    models_["marker"] =
        MakeModel(RoundedBox(half + Vec3(0.012f, 0.012f, 0.0f), Vec3(0.03f, 0.03f, 0.09f), 2, 1), {kMarkerShell});
    models_["frame"] = MakeModel(FlatQuad(CubeModel::Width * 1.085f, CubeModel::Height * 1.06f), {kFlatPicture});
    models_["quad"] = MakeModel(FlatQuad(1, 1), {kFlatPicture});

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    SamplePicture(GL_TEXTURE_2D, 0);
    // A cube without a back picture shows its plain body there.
    const unsigned char clearPixel[4] = {0, 0, 0, 0};
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clearPixel);
    SamplePicture(GL_TEXTURE_2D, 0);
    return true;
}

FontAtlas& Renderer::Fonts() {
    // The fonts open with the first text drawn: the title shows none.
    if (!fonts_) fonts_ = std::make_unique<FontAtlas>(log_);
    return *fonts_;
}

Renderer::Model Renderer::MakeModel(const std::vector<MeshVertex>& triangles, const std::vector<MeshShader>& shaders) {
    // Drawn by index, the corners its triangles share are shaded once per
    // instance instead of up to six times: the same triangles, far fewer
    // vertices for a software rasterizer to transform.
    IndexedMesh mesh = ShareCorners(triangles);
    const std::vector<MeshVertex>& vertices = mesh.vertices;
    Model m;
    if (shaders.size() == 1) {
        m.parts.push_back({0, static_cast<GLsizei>(mesh.indices.size()), shaders[0]});
    } else {
        const std::vector<PartRange> ranges = GroupByPart(mesh);
        for (std::size_t k = 0; k < ranges.size() && k < shaders.size(); ++k)
            if (ranges[k].count > 0)
                m.parts.push_back(
                    {static_cast<GLsizei>(ranges[k].first), static_cast<GLsizei>(ranges[k].count), shaders[k]});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.indices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, part)));
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    const GLsizei istride = sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offsetof(Instance, model) + i * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + i, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, layer)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
    return m;
}

namespace {

// A drawn size a rounding error away from a texture's still counts as it.
constexpr float kSizeSlack = 1e-3f;

bool Unknown(Vec2 drawn) { return drawn.x <= 0 || drawn.y <= 0; }

bool DrawnSmaller(Vec2 drawn, int width, int height) {
    return Unknown(drawn) || drawn.x < static_cast<float>(width) - kSizeSlack ||
           drawn.y < static_cast<float>(height) - kSizeSlack;
}

bool DrawnLarger(Vec2 drawn, int width, int height) {
    return Unknown(drawn) || drawn.x > static_cast<float>(width) + kSizeSlack ||
           drawn.y > static_cast<float>(height) + kSizeSlack;
}

}  // namespace

Vec2 Renderer::FacingSizeOnScreen(const Vec3 corners[4]) const {
    // Only a quad square to the view and upright on screen is sampled at
    // one scale all over; for any other the size is left unknown.
    Vec2 p[4];
    float w0 = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec4 clip = list_.worldViewProj * Vec4(corners[k], 1);
        if (clip.w <= 1e-6f) return Vec2(0);
        if (k == 0) w0 = clip.w;
        if (std::fabs(clip.w - w0) > 1e-4f * w0) return Vec2(0);
        p[k] = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(static_cast<float>(list_.width), static_cast<float>(list_.height));
    }
    const Vec2 across = p[1] - p[0], up = p[2] - p[1];
    if (std::fabs(across.y) > 1e-3f * std::fabs(across.x) || std::fabs(up.x) > 1e-3f * std::fabs(up.y)) return Vec2(0);
    return Vec2(std::fabs(across.x), std::fabs(up.y));
}

void Renderer::TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead) {
    picturesAhead_[image] = std::move(ahead);
}

GLuint Renderer::PlainTextureAhead(const std::string& image, Vec2 drawn) {
    auto ahead = picturesAhead_.find(image);
    if (ahead == picturesAhead_.end()) return 0;
    RgbaImage picture, madeHalf;
    std::string error;
    const bool decoded = ahead->second->Take(picture, madeHalf, error);
    picturesAhead_.erase(ahead);
    if (!decoded || Unknown(drawn)) return 0;  // read the usual way, which says why it fails
    const int halvings = ExactHalvings(picture.width, picture.height, drawn.x, drawn.y);
    if (halvings > 1) return 0;
    // Held at the size drawn (or its exact double, halved as the first
    // mipmap level would be, on the decoding thread where it could tell),
    // it needs no levels.
    if (halvings == 1 && madeHalf.pixels.empty()) madeHalf = HalfSize(picture);
    const RgbaImage& upload = halvings == 1 ? madeHalf : picture;
    if (DrawnSmaller(drawn, upload.width, upload.height)) return 0;
    Picture held{0, frame_, upload.width, upload.height, halvings, false};
    glGenTextures(1, &held.id);
    glBindTexture(GL_TEXTURE_2D, held.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 upload.pixels.data());
    SamplePicture(GL_TEXTURE_2D, 0);
    textures_[image] = held;
    return held.id;
}

GLuint Renderer::Texture(const std::string& image, Vec2 drawnSize) {
    if (image.empty()) return white_;
    const Vec2 drawn = glm::abs(drawnSize);
    auto it = textures_.find(image);
    if (it == textures_.end()) {
        if (const GLuint plain = PlainTextureAhead(image, drawn)) return plain;
        return LoadTexture(image, drawn, MaxPictureSide, false);
    }
    Picture& picture = it->second;
    picture.usedIn = frame_;
    if (picture.id == white_) return white_;
    const bool tooSmall = picture.halvings > 0 && DrawnLarger(drawn, picture.width, picture.height);
    const bool needsLevels = !picture.mipmapped && DrawnSmaller(drawn, picture.width, picture.height);
    if (!tooSmall && !needsLevels) return picture.id;
    // Drawn larger than it is held, or smaller without mipmap levels: load
    // it again for every size it has been drawn at in this scene, into the
    // same texture, which draws gathered earlier in this frame still name.
    const int halvings = picture.halvings;
    const bool mipmapped = picture.mipmapped;
    const GLuint id = picture.id;
    textures_.erase(it);
    anySubmitted_ = false;
    return LoadTexture(image, drawn, halvings, mipmapped, id);
}

GLuint Renderer::LoadTexture(const std::string& image, Vec2 drawn, int maxHalvings, bool mipmapped, GLuint into) {
    ReleaseBeforeLoading();
    const std::string path = assetDir_ + "/" + image + ".png";
    std::string error;
    int width = 0, height = 0;
    if (!ReadPngSize(path, width, height, error)) {
        if (into) glDeleteTextures(1, &into);
        log_.Warn("Picture \"" + image + "\" cannot be loaded: " + error);
        textures_[image] = {white_, frame_};
        return white_;
    }
    const int halvings = Unknown(drawn) ? 0 : std::min(maxHalvings, ExactHalvings(width, height, drawn.x, drawn.y));
    Picture picture{0, frame_, width >> halvings, height >> halvings, halvings, false};
    // Mipmap levels only for a picture drawn smaller than its texture:
    // drawn at its size or larger, the GL never reads them.
    picture.mipmapped = mipmapped || DrawnSmaller(drawn, picture.width, picture.height);
    const int levels = picture.mipmapped ? MipmapLevels(picture.width, picture.height) : 0;
    picture.id = into;
    if (!picture.id) glGenTextures(1, &picture.id);
    glBindTexture(GL_TEXTURE_2D, picture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level <= levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, picture.width >> level),
                     std::max(1, picture.height >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The levels are made here as the file is decoded and uploaded in
    // bands: neither the whole picture nor the GL's own mipmap making is
    // ever needed (on a software GL the first use of that alone costs more
    // memory than all the pictures of a scene).
    const bool read = ReadPngLevels(
        path, halvings, halvings + levels, 64,
        [&](int level, int y, int rows, const std::uint8_t* pixels) {
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, std::max(1, picture.width >> level), rows, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels);
            return true;
        },
        error);
    if (!read) {
        glDeleteTextures(1, &picture.id);
        log_.Warn("Picture \"" + image + "\" cannot be loaded: " + error);
        textures_[image] = {white_, frame_};
        return white_;
    }
    SamplePicture(GL_TEXTURE_2D, levels);
    textures_[image] = picture;
    return picture.id;
}

Renderer::FaceArray* Renderer::FacesFor(Engine& engine, const Material& material, int& layer) {
    layer = -1;
    if (material.textureGroup.empty()) return nullptr;
    auto it = faceArrays_.find(material.textureGroup);
    if (it == faceArrays_.end()) {
        // Every face of the group in one texture array, so the whole board
        // is one draw.
        ReleaseBeforeLoading();
        FaceArray array;
        std::vector<std::string> images;
        for (auto& [path, resource] : engine.resources.items())
            if (auto* m = dynamic_cast<Material*>(resource.get()); m && m->textureGroup == material.textureGroup)
                images.push_back(m->image);
        std::sort(images.begin(), images.end());
        images.erase(std::unique(images.begin(), images.end()), images.end());
        // Sizes first: the array is made for the faces of the first one's size.
        std::vector<std::string> faces;
        int w = 0, h = 0;
        for (const std::string& name : images) {
            int fw = 0, fh = 0;
            std::string error;
            if (!ReadPngSize(assetDir_ + "/" + name + ".png", fw, fh, error)) {
                log_.Warn("Face \"" + name + "\" cannot be loaded: " + error);
                continue;
            }
            if (faces.empty()) w = fw, h = fh;
            if (fw != w || fh != h) {
                log_.Warn("Face \"" + name + "\" has another size than the rest of its style");
                continue;
            }
            faces.push_back(name);
        }
        if (!faces.empty()) {
            // Levels made here as each face is decoded, as for pictures.
            const int levels = MipmapLevels(w, h);
            glGenTextures(1, &array.texture);
            glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            for (int level = 0; level <= levels; ++level)
                glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, std::max(1, w >> level), std::max(1, h >> level),
                             static_cast<GLsizei>(faces.size()), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            int layer = 0;
            for (const std::string& name : faces) {
                std::string error;
                const bool read = ReadPngLevels(
                    assetDir_ + "/" + name + ".png", 0, levels, 64,
                    [&](int level, int y, int rows, const std::uint8_t* pixels) {
                        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, y, layer, std::max(1, w >> level), rows, 1, GL_RGBA,
                                        GL_UNSIGNED_BYTE, pixels);
                        return true;
                    },
                    error);
                // A face that breaks off part way keeps its layer unused.
                if (read)
                    array.layers[name] = layer;
                else
                    log_.Warn("Face \"" + name + "\" cannot be loaded: " + error);
                ++layer;
            }
            SamplePicture(GL_TEXTURE_2D_ARRAY, levels);
        }
        it = faceArrays_.emplace(material.textureGroup, std::move(array)).first;
    }
    it->second.usedIn = frame_;
    auto l = it->second.layers.find(material.image);
    if (l != it->second.layers.end()) layer = l->second;
    return &it->second;
}

std::vector<std::string> Renderer::loadedPictures() const {
    std::vector<std::string> names;
    for (auto& [name, picture] : textures_)
        if (picture.id != white_) names.push_back(name);
    for (auto& [group, array] : faceArrays_) names.push_back(group);
    return names;
}

void Renderer::ReleaseBeforeLoading() {
    if (!sceneStarting_) return;
    sceneStarting_ = false;
    ReleaseUnused();
}

void Renderer::ReleaseUnused() {
    bool released = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.usedIn == frame_) {
            ++it;
            continue;
        }
        if (it->second.id != white_) glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
        released = true;
    }
    for (auto it = faceArrays_.begin(); it != faceArrays_.end();) {
        if (it->second.usedIn == frame_) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = faceArrays_.erase(it);
        released = true;
    }
    // A freed texture name may come back for another picture: a list that
    // matches the one on screen by names no longer shows the same thing.
    if (released) {
        anySubmitted_ = false;
        LetGoOfFreedPictures();
    }
}

void Renderer::LetGoOfFreedPictures() {
    const QuadVertex nothing[3] = {};
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    glUseProgram(quadProgram_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof nothing, nothing, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawList::Clear() {
    commands.clear();
    instances.clear();
    quads.clear();
    hasWorld = false;
}

void Renderer::DrawInstances(const Model& model, const std::vector<Instance>& list, GLuint texture, GLuint faces,
                             bool depthWrite) {
    if (list.empty()) return;
    Command c;
    c.model = &model;
    c.texture = texture ? texture : white_;
    c.faces = faces;
    c.first = list_.instances.size();
    c.count = list.size();
    c.depthWrite = depthWrite;
    list_.instances.insert(list_.instances.end(), list.begin(), list.end());
    list_.commands.push_back(c);
    const int draws = static_cast<int>(model.parts.size());
    drawCalls_ += draws;
    boardDrawCalls_ += draws;
}

void Renderer::DrawQuadBatch(const std::vector<QuadVertex>& data, GLuint texture, bool world) {
    if (data.empty()) return;
    Command c;
    c.texture = texture;
    c.first = list_.quads.size();
    c.count = data.size();
    c.world = world;
    list_.quads.insert(list_.quads.end(), data.begin(), data.end());
    list_.commands.push_back(c);
    ++drawCalls_;
}

void Renderer::Draw(Engine& engine, int width, int height) {
    Prepare(engine, width, height);
    Submit(true);
}

bool Renderer::Prepare(Engine& engine, int width, int height) {
    ++frame_;
    sceneStarting_ = engine.sceneLoads() != sceneLoads_;
    drawCalls_ = boardDrawCalls_ = 0;
    list_.Clear();
    list_.width = width;
    list_.height = height;
    Camera* cam = engine.mainCamera();
    list_.clear = cam ? cam->backgroundColor : Color(0.1f, 0.12f, 0.16f, 1.0f);
    list_.clear.a = 1.0f;
    if (cam) {
        const Mat4 viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
        const GameObject* co = cam->gameObject();
        list_.hasWorld = true;
        list_.worldViewProj = viewProj;
        DrawWorld(engine, co->position(), co->rotation() * Vec3(0, 0, 1));
    }
    list_.uiProjection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    const std::size_t uiStart = list_.commands.size(), uiQuads = list_.quads.size();
    const int worldCalls = drawCalls_;
    const long fontGeneration = fonts_ ? fonts_->generation() : 0;
    if (engine.sceneLoads() != textLayoutsScene_) {
        // The labels of the old scene are gone; their layouts go with them.
        textLayouts_.clear();
        textLayoutsScene_ = engine.sceneLoads();
    }
    DrawUi(engine);
    if (fonts_ && fonts_->generation() != fontGeneration) {
        // The glyph atlas changed under the texts gathered so far.
        list_.commands.resize(uiStart);
        list_.quads.resize(uiQuads);
        drawCalls_ = worldCalls;
        DrawUi(engine);
        anySubmitted_ = false;
    }
    if (engine.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoads();
        ReleaseUnused();
    }
    const bool changed = !anySubmitted_ || !(list_ == submitted_);
    changed_ = {};
    wholeFrame_ = changed && !FindChangedRegion(changed_);
    return changed;
}

std::vector<DrawnCorner> Renderer::UiCorners(const DrawList& list) {
    std::vector<DrawnCorner> corners;
    for (const Command& c : list.commands) {
        if (c.world || c.model) continue;
        for (std::size_t k = c.first; k < c.first + c.count; ++k) {
            const QuadVertex& q = list.quads[k];
            corners.push_back({c.texture, q.x, q.y, q.z, q.u, q.v, q.r, q.g, q.b, q.a});
        }
    }
    return corners;
}

bool Renderer::HasMeshes(const DrawList& list) {
    return std::any_of(list.commands.begin(), list.commands.end(), [](const Command& c) { return c.model; });
}

bool Renderer::FindChangedRegion(ScreenRegion& region) {
    if (!anySubmitted_ || (copyFailed_ && !windowKeepsPixels_)) return false;
    const DrawList& now = list_;
    const DrawList& before = submitted_;
    // A screen of flat pictures only is cheap to draw whole: the copy of the
    // frame (a whole screen of pixels) pays only under a board of cubes.
    if (!HasMeshes(now)) return false;
    if (now.width != before.width || now.height != before.height || !(now.clear == before.clear) ||
        now.hasWorld != before.hasWorld || now.worldViewProj != before.worldViewProj ||
        now.uiProjection != before.uiProjection || now.instances != before.instances)
        return false;
    // The 3D layer comes first in a list; it has to be the same draw for draw.
    auto worldEnd = [](const DrawList& list) {
        std::size_t n = 0;
        while (n < list.commands.size() && (list.commands[n].world || list.commands[n].model)) ++n;
        return n;
    };
    const std::size_t worldCommands = worldEnd(now);
    if (worldCommands != worldEnd(before)) return false;
    std::size_t worldQuads = 0;
    for (std::size_t i = 0; i < worldCommands; ++i) {
        if (!(now.commands[i] == before.commands[i])) return false;
        if (!now.commands[i].model) worldQuads = now.commands[i].first + now.commands[i].count;
    }
    if (!std::equal(now.quads.begin(), now.quads.begin() + static_cast<std::ptrdiff_t>(worldQuads),
                    before.quads.begin(), before.quads.begin() + static_cast<std::ptrdiff_t>(worldQuads)))
        return false;
    region = ChangedRegion(submittedCorners_, UiCorners(now), now.width, now.height);
    // Past half the screen the copy to the window costs more than it saves.
    return region.area() * 2 <= static_cast<long>(now.width) * now.height;
}

bool Renderer::FrameCopyReady(int width, int height) {
    if (copyFailed_) return false;
    if (copyFramebuffer_ && copyWidth_ == width && copyHeight_ == height) return true;
    // The copy holds the window's own pixels, copied out of it: drawn into
    // a framebuffer of its own, a frame may come out a pixel different along
    // some edges. Its colour bits match the window's so copies are exact.
    GLint red = 0, green = 0, blue = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum back = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;  // OpenGL ES names it plainly
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE, &green);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, back, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, &blue);
    const GLenum format = red == 8 && green == 8 && blue == 8 ? GL_RGBA8
                          : red == 5 && green == 6 && blue == 5 ? GL_RGB565
                                                               : GL_NONE;
    GLenum status = GL_NONE;
    if (format != GL_NONE) {
        if (!copyFramebuffer_) {
            glGenFramebuffers(1, &copyFramebuffer_);
            glGenRenderbuffers(1, &copyColor_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, copyColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, copyColor_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "No offscreen copy of the frame (window colour bits %d/%d/%d, status 0x%x): every frame is "
                      "drawn whole",
                      red, green, blue, status);
        log_.Write(line);
        copyFailed_ = true;
        return false;
    }
    copyWidth_ = width;
    copyHeight_ = height;
    lastFrameKept_ = false;
    return true;
}

void Renderer::ReleaseFrameCopy() {
    if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
    if (copyColor_) glDeleteRenderbuffers(1, &copyColor_);
    copyFramebuffer_ = copyColor_ = 0;
    copyWidth_ = copyHeight_ = 0;
    if (!windowKeepsPixels_) lastFrameKept_ = false;
}

void Renderer::CopyFrame(bool toWindow, const ScreenRegion& region) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toWindow ? copyFramebuffer_ : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : copyFramebuffer_);
    const int x1 = region.x + region.width, y1 = region.y + region.height;
    glBlitFramebuffer(region.x, region.y, x1, y1, region.x, region.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Submit(bool redrawAll) {
    // Without cubes a whole frame is cheap, and the copy is not kept; nor is
    // it where the window's own buffer keeps the last frame.
    const bool withCopy = HasMeshes(list_);
    if (!withCopy || windowKeepsPixels_) ReleaseFrameCopy();
    const bool patchable = withCopy && (windowKeepsPixels_ || FrameCopyReady(list_.width, list_.height));
    if (redrawAll || wholeFrame_ || !patchable) {
        // A frame that changes much is drawn whole; the copy no longer
        // holds what is shown (the window's own buffer does).
        DrawCommands(list_);
        lastFrameKept_ = windowKeepsPixels_;
    } else {
        const ScreenRegion screen{0, 0, list_.width, list_.height};
        if (!lastFrameKept_) {
            DrawCommands(list_);
            if (!windowKeepsPixels_) CopyFrame(false, screen);
        } else {
            // Unless the window keeps them, its buffer after a swap holds
            // nothing certain: the last frame comes back from the copy, then
            // the changed pixels are drawn over it and kept.
            if (!windowKeepsPixels_) CopyFrame(true, screen);
            if (!changed_.empty()) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(changed_.x, changed_.y, changed_.width, changed_.height);
                DrawCommands(list_);
                glDisable(GL_SCISSOR_TEST);
                if (!windowKeepsPixels_) CopyFrame(false, changed_);
                ++partialRedraws_;
                lastRedrawRegion_ = changed_;
            }
        }
        lastFrameKept_ = true;
    }
    submittedCorners_ = UiCorners(list_);
    std::swap(list_, submitted_);
    anySubmitted_ = true;
}

void Renderer::DrawCommands(const DrawList& list) {
    glViewport(0, 0, list.width, list.height);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, 1.0f);
    if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
    else
        glClearDepthf(1.0f);  // ES has only the float form
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    const bool meshes = HasMeshes(list) && BuildMeshPrograms();
    for (int shader = 0; meshes && shader < kMeshShaders; ++shader) {
        glUseProgram(meshPrograms_[shader]);
        glUniformMatrix4fv(meshViewProj_[shader], 1, GL_FALSE, &list.worldViewProj[0][0]);
    }
    for (const Command& c : list.commands) {
        if (c.model && !meshes) continue;
        if (c.world)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(c.depthWrite ? GL_TRUE : GL_FALSE);
        // What writes depth is opaque (alpha 1): blending it would give the
        // same pixels after reading every one back.
        if (c.depthWrite)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        // An opaque cube hides its own far side: those triangles need not
        // be binned or shaded (a software GL keeps memory for every binned
        // triangle, too).
        if (c.model && c.depthWrite)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (c.model) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, c.texture);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D_ARRAY, c.faces);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(c.model->vao);
            glBindBuffer(GL_ARRAY_BUFFER, c.model->instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.count * sizeof(Instance)),
                         list.instances.data() + c.first, GL_STREAM_DRAW);
            for (const Model::Part& part : c.model->parts) {
                glUseProgram(meshPrograms_[part.shader]);
                const auto offset = static_cast<std::uintptr_t>(part.first) * sizeof(std::uint32_t);
                glDrawElementsInstanced(GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(offset), static_cast<GLsizei>(c.count));
            }
        } else {
            const Mat4& projection = c.world ? list.worldViewProj : list.uiProjection;
            glUseProgram(quadProgram_);
            glUniformMatrix4fv(quadMvp_, 1, GL_FALSE, &projection[0][0]);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, c.texture);
            glBindVertexArray(quadVao_);
            glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.count * sizeof(QuadVertex)),
                         list.quads.data() + c.first, GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(c.count));
        }
        glBindVertexArray(0);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::DrawWorld(Engine& engine, const Vec3& cameraPos, const Vec3& cameraForward) {
    // Gather: opaque cubes per face array and back picture, translucent
    // groups and items.
    std::map<std::pair<GLuint, GLuint>, std::vector<Instance>> cubes;
    struct Group {
        std::string mesh;
        GLuint texture = 0;
        std::vector<Instance> list;
        float depthSum = 0;
    };
    std::map<std::string, Group> groups;
    std::vector<Translucent> items;
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - cameraPos, cameraForward); };
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        if (!o.GetComponent<RectTransform>()) {
            if (auto* mr = o.GetComponent<MeshRenderer>(); mr && mr->enabled) {
                Instance inst{};
                PutMatrix(inst.model, o.WorldMatrix());
                const Material* m = mr->materials.empty() ? nullptr : mr->materials[0].get();
                const Color c = m ? m->color : Color(1, 1, 1, 1);
                inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
                inst.layer = -1;
                if (mr->mesh == "cube") {
                    int layer = -1;
                    FaceArray* faces = m ? FacesFor(engine, *m, layer) : nullptr;
                    inst.layer = static_cast<float>(layer);
                    const Material* back = mr->materials.size() > 1 ? mr->materials[1].get() : nullptr;
                    const GLuint backTexture = back ? Texture(back->image) : clear_;
                    cubes[{faces ? faces->texture : 0, backTexture}].push_back(inst);
                } else {
                    const std::string mesh = models_.count(mr->mesh) ? mr->mesh : "quad";
                    Group& g = groups[mesh + "|" + (m ? m->image : "")];
                    g.mesh = mesh;
                    g.texture = Texture(m ? m->image : "");
                    g.list.push_back(inst);
                    g.depthSum += depthOf(o.position());
                }
            }
            if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->enabled && sr->sprite)
                items.push_back({depthOf(o.position()), 1, "", &o});
            if (auto* lr = o.GetComponent<LineRenderer>(); lr && lr->enabled)
                items.push_back({depthOf((lr->positions[0] + lr->positions[1]) * 0.5f), 2, "", &o});
            if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->isPlaying())
                items.push_back({depthOf(o.position()), 3, "", &o});
        }
        for (GameObject* child : o.children()) visit(*child);
    };
    for (GameObject* root : engine.scene().roots())
        if (!root->GetComponent<Canvas>()) visit(*root);

    for (auto& [textures, list] : cubes) {
        DrawInstances(models_["cube"], list, textures.second, textures.first, true);
    }
    for (auto& [key, g] : groups) {
        // Frames lie just behind the markers at the same depth.
        const float bias = g.mesh == "frame" ? 0.01f : g.mesh == "marker" ? -0.01f : 0.0f;
        items.push_back({g.depthSum / static_cast<float>(g.list.size()) + bias, 0, key, nullptr});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });

    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), cameraForward));
    const Vec3 up = glm::cross(cameraForward, right);
    auto drawQuads = [&](const std::vector<QuadVertex>& quads, GLuint texture) {
        DrawQuadBatch(quads, texture, true);
    };
    auto pushQuad = [](std::vector<QuadVertex>& out, const Vec3 corners[4], const Color colors[4]) {
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k : {0, 1, 2, 2, 3, 0})
            out.push_back({corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], colors[k].r, colors[k].g,
                           colors[k].b, colors[k].a});
    };
    for (const Translucent& item : items) {
        if (item.kind == 0) {
            Group& g = groups[item.key];
            DrawInstances(models_[g.mesh], g.list, g.texture, 0, false);
            continue;
        }
        GameObject& o = *item.object;
        std::vector<QuadVertex> quads;
        if (item.kind == 1) {
            auto* sr = o.GetComponent<SpriteRenderer>();
            Vec2 size = sr->sprite->worldSize();
            if (size.x <= 0 || size.y <= 0) size = Vec2(1, 1);
            const Mat4 m = o.WorldMatrix();
            Vec3 c[4];
            const float xy[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) c[k] = Vec3(m * Vec4(xy[k][0] * size.x, xy[k][1] * size.y, 0, 1));
            const GLuint texture = Texture(sr->sprite->image, FacingSizeOnScreen(c));
            const Color colors[4] = {sr->color, sr->color, sr->color, sr->color};
            pushQuad(quads, c, colors);
            drawQuads(quads, texture);
        } else if (item.kind == 2) {
            auto* lr = o.GetComponent<LineRenderer>();
            const Vec3 a = lr->positions[0], b = lr->positions[1];
            Vec3 side = glm::cross(b - a, cameraForward);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : right;
            const Vec3 c[4] = {a - side * (lr->startWidth * 0.5f), b - side * (lr->endWidth * 0.5f),
                               b + side * (lr->endWidth * 0.5f), a + side * (lr->startWidth * 0.5f)};
            const Color colors[4] = {lr->startColor, lr->endColor, lr->endColor, lr->startColor};
            pushQuad(quads, c, colors);
            drawQuads(quads, Texture(lr->material ? lr->material->image : ""));
        } else {
            auto* ps = o.GetComponent<ParticleSystem>();
            const float t = static_cast<float>(engine.time.time - ps->playTime);
            const float life = std::max(0.01f, ps->startLifetime);
            const Vec3 origin = o.position();
            for (int i = 0; i < ps->burstCount; ++i) {
                // A fixed spread per particle: a burst looks the same each time.
                const float a = static_cast<float>(i) * 2.39996f;
                const float z = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * 2.0f - 1.0f;
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                const Vec3 dir(r * std::cos(a), r * std::sin(a), z * 0.3f);
                const float speed = ps->startSpeed * (0.55f + 0.45f * std::fmod(static_cast<float>(i) * 0.381966f, 1.0f));
                const float age = t / life;
                if (age >= 1.0f) continue;
                const Vec3 p = origin + dir * speed * t * (1.0f - 0.35f * age) + Vec3(0, -0.6f * t * t, 0);
                const float s = ps->startSize * (1.0f - 0.5f * age) * 0.5f;
                Color col = ps->startColor;
                col.a *= 1.0f - age;
                const Vec3 c[4] = {p - right * s - up * s, p + right * s - up * s, p + right * s + up * s,
                                   p - right * s + up * s};
                const Color colors[4] = {col, col, col, col};
                pushQuad(quads, c, colors);
            }
            drawQuads(quads, Texture(ps->material ? ps->material->image : ""));
        }
    }
}

void Renderer::DrawUi(Engine& engine) {
    const Vec2 screen(static_cast<float>(list_.width), static_cast<float>(list_.height));
    std::vector<GameObject*> canvases;
    for (GameObject* root : engine.scene().roots())
        if (root->GetComponent<Canvas>() && root->activeSelf() && !root->destroyed()) canvases.push_back(root);
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    std::vector<QuadVertex> batch;
    GLuint batchTexture = 0;
    auto flush = [&] {
        if (fonts_ && batchTexture == fonts_->texture()) fonts_->Flush();
        DrawQuadBatch(batch, batchTexture, false);
        batch.clear();
    };
    auto quad = [&](GLuint texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        const QuadVertex v[4] = {{p0.x, p0.y, 0, uv0.x, uv1.y, c.r, c.g, c.b, c.a},
                                 {p1.x, p0.y, 0, uv1.x, uv1.y, c.r, c.g, c.b, c.a},
                                 {p1.x, p1.y, 0, uv1.x, uv0.y, c.r, c.g, c.b, c.a},
                                 {p0.x, p1.y, 0, uv0.x, uv0.y, c.r, c.g, c.b, c.a}};
        for (int k : {0, 1, 2, 2, 3, 0}) batch.push_back(v[k]);
    };
    VertexHelper vh;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        auto* rt = o.GetComponent<RectTransform>();
        if (rt) {
            const RectTransform::Rect r = rt->ScreenRect();
            if (auto* image = o.GetComponent<Image>(); image && image->enabled) {
                std::shared_ptr<Sprite> sprite = image->sprite;
                Color color = image->color;
                if (auto* button = o.GetComponent<Button>()) {
                    if (!button->interactable) {
                        if (button->disabledSprite)
                            sprite = button->disabledSprite;
                        else
                            color = Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a * 0.7f);
                    } else if (button->pressed) {
                        if (button->pressedSprite)
                            sprite = button->pressedSprite;
                        else
                            color = Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a);
                    }
                }
                // A picture that leaves no pixel (clear, empty or off the
                // screen) is neither drawn nor loaded.
                const Vec2 r1 = r.min + r.size;
                const bool visible = color.a > 0 && r.size.x != 0 && r.size.y != 0 &&
                                     std::max(r.min.x, r1.x) > 0 && std::min(r.min.x, r1.x) < screen.x &&
                                     std::max(r.min.y, r1.y) > 0 && std::min(r.min.y, r1.y) < screen.y;
                if (visible)
                    quad(sprite ? Texture(sprite->image, r.size) : white_, r.min, r1, Vec2(0, 0), Vec2(1, 1), color);
            }
            if (auto* text = o.GetComponent<Text>(); text && text->enabled && !text->text.empty() && Fonts().ok()) {
                const float scale = rt->CanvasScale();
                fonts_->SetScale(scale);
                TextLayout& layout = textLayouts_[text];
                const bool same = layout.atlasGeneration == fonts_->generation() && layout.text == text->text &&
                                  layout.fontSize == text->fontSize && layout.color == text->color &&
                                  layout.alignment == static_cast<int>(text->alignment) && layout.bold == text->bold &&
                                  layout.wrap == text->wrap && layout.lineSpacing == text->lineSpacing && layout.scale == scale &&
                                  layout.size == rt->size;
                if (same) {
                    vh.Clear();
                    for (std::size_t q = 0; q + 3 < layout.vertices.size(); q += 4)
                        vh.AddQuad({layout.vertices[q], layout.vertices[q + 1], layout.vertices[q + 2],
                                    layout.vertices[q + 3]});
                } else {
                    BuildTextMesh(*text, rt->size, *fonts_, vh);
                    ++textLayoutsBuilt_;
                    layout = {text->text, text->fontSize,    text->color, static_cast<int>(text->alignment),
                              text->bold, text->wrap,        text->lineSpacing, scale,
                              rt->size,   fonts_->generation(), vh.vertices()};
                }
                ApplyMeshModifiers(o, vh);
                const Vec2 centre = r.center();
                const auto& v = vh.vertices();
                for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
                    const Vec2 p0 = centre + Vec2(v[q].position) * scale;
                    const Vec2 p2 = centre + Vec2(v[q + 2].position) * scale;
                    if (p0 == p2) continue;  // a line feed
                    // Corners may have been moved one by one; draw the quad
                    // through its own four corners.
                    if (fonts_->texture() != batchTexture) {
                        flush();
                        batchTexture = fonts_->texture();
                    }
                    for (int k : {0, 1, 2, 2, 3, 0}) {
                        const UIVertex& c = v[q + k];
                        const Vec2 p = centre + Vec2(c.position) * scale;
                        batch.push_back({p.x, p.y, 0, c.uv.x, c.uv.y, c.color.r, c.color.g, c.color.b, c.color.a});
                    }
                }
            }
        }
        for (GameObject* child : o.children()) visit(*child);
    };
    for (GameObject* canvas : canvases) visit(*canvas);
    flush();
}

}  // namespace twinpath
