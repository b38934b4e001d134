#pragma once

// Draws what the engine holds as data: the 3D scene through the main camera
// (cubes, frames, markers, sprites, lines, particles, depth-sorted where
// translucent) and then the UI canvases. The board is batched: every mesh
// kind is one instanced draw per texture.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/Meshes.h"

namespace twinpath {

class Engine;
class GameObject;
class Log;
class Material;
struct RgbaImage;

class Renderer {
public:
    Renderer(Log& log, std::string assetDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);
    void Draw(Engine& engine, int width, int height);

    int drawCalls() const { return drawCalls_; }
    int boardDrawCalls() const { return boardDrawCalls_; }

private:
    struct Model {
        GLuint vao = 0, vbo = 0, instances = 0;
        GLsizei count = 0;
    };
    struct FaceArray {
        GLuint texture = 0;
        std::map<std::string, int> layers;
    };
    struct Instance {
        float model[16];
        float color[4];
        float layer;
    };
    struct QuadVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Translucent {
        float depth;
        int kind;  // 0 instanced mesh group, 1 sprite, 2 line, 3 particles
        std::string key;
        GameObject* object;
    };

    Model MakeModel(const std::vector<MeshVertex>& vertices);
    GLuint Texture(const std::string& image);
    // The texture array of the material's group and its layer in it; null
    // (layer -1) for a material outside any group.
    FaceArray* FacesFor(Engine& engine, const Material& material, int& layer);
    void DrawInstances(const Model& model, const std::vector<Instance>& list, int mode, GLuint texture,
                       GLuint faces);
    void DrawWorld(Engine& engine, const Mat4& viewProj, const Vec3& cameraPos, const Vec3& cameraForward);
    // Textured, coloured triangles (sprites, lines, particles, UI) in one draw.
    void DrawQuadBatch(const std::vector<QuadVertex>& vertices, GLuint texture, const Mat4& projection);
    void DrawUi(Engine& engine, int width, int height);

    Log& log_;
    std::string assetDir_;
    GLuint meshProgram_ = 0, quadProgram_ = 0;
    GLint meshMode_ = -1, meshViewProj_ = -1, quadMvp_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    std::map<std::string, Model> models_;
    std::map<std::string, GLuint> textures_;
    std::map<std::string, FaceArray> faceArrays_;
    GLuint white_ = 0, clear_ = 0;
    std::unique_ptr<FontAtlas> fonts_;
    int drawCalls_ = 0, boardDrawCalls_ = 0;
};

}  // namespace twinpath
