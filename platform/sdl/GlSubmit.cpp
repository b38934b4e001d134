#include "platform/sdl/GlSubmit.h"

#include <cstdint>

#include "engine/CubeModel.h"
#include "engine/Log.h"
#include "platform/sdl/GlProgram.h"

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

// A picture on a model: a flat one is all front (part 0), so it comes out
// as picture times tint; the marker shell has a light tint elsewhere.
const char* kPictureFragment = R"(in vec2 vUv;
in float vPart;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = vPart < 0.5 ? texture(uTex, vUv) : vec4(1.0, 1.0, 1.0, 0.25);
    fragColor = t * vColor;
}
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

}  // namespace

GlSubmit::~GlSubmit() {
    for (Model& m : models_) {
        if (!m.vao) continue;
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.indices);
        glDeleteBuffers(1, &m.instances);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    for (GLuint program : meshPrograms_)
        if (program) glDeleteProgram(program);
    if (quadProgram_) glDeleteProgram(quadProgram_);
}

bool GlSubmit::BuildMeshPrograms() {
    if (meshProgramsTried_) return meshPrograms_[0] != 0;
    meshProgramsTried_ = true;
    const std::string meshFragments[kMeshShaders] = {
        std::string(kCubeLight) + kCubeFaceFragment, std::string(kCubeLight) + kCubeRimFragment,
        std::string(kCubeLight) + kCubeBackFragment, kPictureFragment};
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

bool GlSubmit::Init(std::string& error) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rasterizesOnCpu_ = renderer && RasterizesOnCpu(renderer);
    // The cubes' programs wait for the first frame with cubes
    // (BuildMeshPrograms): the title and menus have none.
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
    models_[static_cast<int>(Mesh::Cube)] =
        MakeModel(RoundedBox(half, Vec3(0.022f, 0.022f, 0.09f), 2, 1), {kCubeFace, kCubeRim, kCubeBack});
    // The marker shell stands just proud of the cube all round.
    models_[static_cast<int>(Mesh::Marker)] =
        MakeModel(RoundedBox(half + Vec3(0.012f, 0.012f, 0.0f), Vec3(0.03f, 0.03f, 0.09f), 2, 1), {kPicture});
    models_[static_cast<int>(Mesh::Frame)] =
        MakeModel(FlatQuad(CubeModel::Width * 1.085f, CubeModel::Height * 1.06f), {kPicture});
    models_[static_cast<int>(Mesh::Quad)] = MakeModel(FlatQuad(1, 1), {kPicture});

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
    return true;
}

GlSubmit::Model GlSubmit::MakeModel(const std::vector<MeshVertex>& triangles, const std::vector<MeshShader>& shaders) {
    // Drawn by index, the corners its triangles share are shaded once per
    // instance instead of up to six times: the same triangles, far fewer
    // vertices for a software rasterizer to transform.
    IndexedMesh mesh = ShareCorners(triangles);
    const std::vector<MeshVertex>& vertices = mesh.vertices;
    Model m;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vec3 p(vertices[k].position[0], vertices[k].position[1], vertices[k].position[2]);
        m.lo = k == 0 ? p : glm::min(m.lo, p);
        m.hi = k == 0 ? p : glm::max(m.hi, p);
    }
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
    const GLsizei istride = sizeof(MeshInstance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offsetof(MeshInstance, model) + i * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + i, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(MeshInstance, layer)));
    glVertexAttribDivisor(9, 1);
    glBindVertexArray(0);
    return m;
}

bool GlSubmit::RasterizesOnCpu(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

int GlSubmit::DrawsOf(Mesh mesh) const {
    if (mesh == Mesh::Triangles) return 1;
    return static_cast<int>(models_[static_cast<int>(mesh)].parts.size());
}

bool GlSubmit::ModelBounds(Mesh mesh, Vec3& lo, Vec3& hi) const {
    if (mesh == Mesh::Triangles) return false;
    const Model& m = models_[static_cast<int>(mesh)];
    if (!m.vao) return false;
    lo = m.lo;
    hi = m.hi;
    return true;
}

void GlSubmit::LetGoOfFreedPictures(GLuint white) {
    const QuadVertex nothing[3] = {};
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    glUseProgram(quadProgram_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    DrawFlatTriangles(nothing, 3, white);
    glDisable(GL_SCISSOR_TEST);
}

void GlSubmit::DrawFlatTriangles(const QuadVertex* corners, GLsizei count, GLuint picture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(QuadVertex)), corners, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glBindVertexArray(0);
}

bool GlSubmit::FrameCopyReady(int width, int height) {
    bool made = false;
    if (!copy_.Ready(width, height, made)) return false;
    if (made) lastFrameKept_ = false;
    return true;
}

void GlSubmit::ReleaseFrameCopy() {
    copy_.Release();
    if (!windowKeepsPixels_) lastFrameKept_ = false;
}

void GlSubmit::Submit(const DrawList& list, bool whole, const RedrawRegions& changed,
                      const std::vector<DrawList>& cuts) {
    // Without cubes a whole frame is cheap, and the copy is not kept; nor is
    // it where the window's own buffer keeps the last frame.
    const bool withCopy = list.HasMeshes();
    if (!withCopy || windowKeepsPixels_) ReleaseFrameCopy();
    const bool patchable = withCopy && (windowKeepsPixels_ || FrameCopyReady(list.width, list.height));
    if (whole || !patchable) {
        // A frame that changes much is drawn whole; the copy no longer
        // holds what is shown (the window's own buffer does).
        Draw(list);
        lastFrameKept_ = windowKeepsPixels_;
        return;
    }
    const ScreenRegion screen{0, 0, list.width, list.height};
    if (!lastFrameKept_) {
        Draw(list);
        if (!windowKeepsPixels_) copy_.FromWindow(screen);
    } else {
        // Unless the window keeps them, its buffer after a swap holds
        // nothing certain: the last frame comes back from the copy, then
        // the changed pixels are drawn over it and kept.
        if (!windowKeepsPixels_) copy_.ToWindow(screen);
        if (!changed.empty()) {
            // Each rectangle is drawn from a clear of its own: where two
            // overlap, the second draws the same pixels again.
            glEnable(GL_SCISSOR_TEST);
            const bool cut = cuts.size() == static_cast<std::size_t>(changed.size());
            // A GL that rasterizes on the CPU holds every triangle it bins
            // until the frame is drawn. While the tiles fly in, they reach
            // into every rectangle at once: once the rectangles drawn hold
            // that many models, it draws them before binning the next, so it
            // holds no more than about one rectangle's triangles. Smaller
            // changes go on unwaited (each wait wakes all its threads).
            constexpr std::size_t kModelsBeforeWait = 24;
            std::size_t modelsBinned = 0;
            for (int k = 0; k < changed.size(); ++k) {
                const ScreenRegion& r = changed[k];
                glScissor(r.x, r.y, r.width, r.height);
                const DrawList& drawn = cut ? cuts[static_cast<std::size_t>(k)] : list;
                Draw(drawn, true);
                for (const DrawItem& d : drawn.items)
                    if (d.mesh != Mesh::Triangles) modelsBinned += d.count;
                if (rasterizesOnCpu_ && k + 1 < changed.size() && modelsBinned >= kModelsBeforeWait) {
                    glFinish();
                    modelsBinned = 0;
                }
            }
            glDisable(GL_SCISSOR_TEST);
            if (!windowKeepsPixels_)
                for (const ScreenRegion& r : changed) copy_.FromWindow(r);
            ++partialRedraws_;
            lastRedrawRegion_ = changed.Bounds();
            lastRedrawRegions_ = changed;
        }
    }
    lastFrameKept_ = true;
}

void GlSubmit::ClearByDrawing(const DrawList& list) {
    // Two triangles over the whole view on the far plane, in the clear
    // colour, written whatever lies there.
    const float r = list.clear.r, g = list.clear.g, b = list.clear.b;
    const QuadVertex corners[6] = {{-1, -1, 1, 0, 0, r, g, b, 1}, {1, -1, 1, 0, 0, r, g, b, 1},
                                   {1, 1, 1, 0, 0, r, g, b, 1},   {-1, -1, 1, 0, 0, r, g, b, 1},
                                   {1, 1, 1, 0, 0, r, g, b, 1},   {-1, 1, 1, 0, 0, r, g, b, 1}};
    const Mat4 identity(1.0f);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(quadMvp_, 1, GL_FALSE, &identity[0][0]);
    DrawFlatTriangles(corners, 6, white_);
}

void GlSubmit::Draw(const DrawList& list, bool inPart) {
    glViewport(0, 0, list.width, list.height);
    if (inPart) {
        ClearByDrawing(list);
    } else {
        glClearColor(list.clear.r, list.clear.g, list.clear.b, 1.0f);
        ClearDepthToFar();
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    const bool meshes = list.HasMeshes() && BuildMeshPrograms();
    for (int shader = 0; meshes && shader < kMeshShaders; ++shader) {
        glUseProgram(meshPrograms_[shader]);
        glUniformMatrix4fv(meshViewProj_[shader], 1, GL_FALSE, &list.worldViewProj[0][0]);
    }
    for (const DrawItem& d : list.items) {
        const bool model = d.mesh != Mesh::Triangles;
        if (model && !meshes) continue;
        if (d.world)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
        // What writes depth is opaque (alpha 1): blending it would give the
        // same pixels after reading every one back.
        if (d.depthWrite)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        // An opaque cube hides its own far side: those triangles need not
        // be binned or shaded (a software GL keeps memory for every binned
        // triangle, too).
        if (model && d.depthWrite)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (model) {
            const Model& m = models_[static_cast<int>(d.mesh)];
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.picture);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D_ARRAY, d.faces);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.count * sizeof(MeshInstance)),
                         list.instances.data() + d.first, GL_STREAM_DRAW);
            for (const Model::Part& part : m.parts) {
                glUseProgram(meshPrograms_[part.shader]);
                const auto offset = static_cast<std::uintptr_t>(part.first) * sizeof(std::uint32_t);
                glDrawElementsInstanced(GL_TRIANGLES, part.count, GL_UNSIGNED_INT,
                                        reinterpret_cast<const void*>(offset), static_cast<GLsizei>(d.count));
            }
        } else {
            const Mat4& projection = d.world ? list.worldViewProj : list.uiProjection;
            glUseProgram(quadProgram_);
            glUniformMatrix4fv(quadMvp_, 1, GL_FALSE, &projection[0][0]);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.picture);
            glBindVertexArray(quadVao_);
            glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.count * sizeof(QuadVertex)),
                         list.vertices.data() + d.first, GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.count));
        }
        glBindVertexArray(0);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace twinpath
