/*
 * Gathers one frame in a fixed order: camera and clear colour, then the world, then the UI, all
 * appended to the list given to Build. The gathering methods write through list_, which is set
 * only while Build runs. DrawWorld and DrawUi walk the scene parent first; models end in
 * DrawInstances and loose triangles in DrawQuadBatch. The glyph atlas pointer and the label
 * layouts outlive the frame. If the atlas changes during the UI pass, that pass alone is thrown
 * away and gathered again.
 */
#include "render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/TextMesh.h"

namespace twinpath {

namespace {

// Relies on the matrix being 16 floats in a row, column after column, which is the layout
// MeshInstance::model expects.
void PutMatrix(float* out, const Mat4& m) {
    const float* p = &m[0][0];
    std::copy(p, p + 16, out);
}

// The models a mesh renderer can name; any other name draws as a quad.
Mesh NamedMesh(const std::string& name) {
    if (name == "cube") return Mesh::Cube;
    if (name == "marker") return Mesh::Marker;
    if (name == "frame") return Mesh::Frame;
    return Mesh::Quad;
}

// Gives the group key in DrawWorld one spelling per model. A renderer naming an unknown mesh and
// one naming "quad" both come out as "quad", so with the same image they share one instanced draw.
const char* MeshName(Mesh mesh) {
    switch (mesh) {
        case Mesh::Cube: return "cube";
        case Mesh::Marker: return "marker";
        case Mesh::Frame: return "frame";
        default: return "quad";
    }
}

}  // namespace

// Opens the atlas on first use and keeps the pointer, so a scene without text never asks for it.
// The screen size is passed on at each call made during a build, before any glyph is looked up.
GlyphAtlas& DrawListBuilder::Glyphs() {
    if (!glyphs_) glyphs_ = &pictures_.Glyphs();
    if (list_) glyphs_->SetScreen(list_->width, list_->height);
    return *glyphs_;
}

void DrawListBuilder::Build(Engine& engine, int width, int height, DrawList& list) {
    list_ = &list;
    glyphsMoved_ = false;
    list.Clear();
    list.width = width;
    list.height = height;
    Camera* cam = engine.mainCamera();
    list.clear = cam ? cam->backgroundColor : Color(0.1f, 0.12f, 0.16f, 1.0f);
    // The clear is opaque whatever alpha the camera's colour carries.
    list.clear.a = 1.0f;
    if (cam) {
        const GameObject* co = cam->gameObject();
        list.hasWorld = true;
        // Must be set before DrawWorld, because FacingSizeOnScreen projects sprite corners with
        // it.
        list.worldViewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
        DrawWorld(engine, co->position(), co->rotation() * Vec3(0, 0, 1));
    }
    // UI coordinates are pixels with the origin at the bottom left and y upwards; UI vertices have
    // z 0, inside the -1 to 1 range.
    list.uiProjection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Marks where the UI begins, so that a second gathering can cut back to here and keep the
    // world's draws.
    const std::size_t uiStart = list.items.size(), uiVertices = list.vertices.size();
    // With no atlas opened yet, 0 stands in. An atlas that opens during this pass with another
    // generation therefore also causes a second gathering.
    const long glyphGeneration = glyphs_ ? glyphs_->generation() : 0;
    if (engine.sceneLoads() != textLayoutsScene_) {
        // The labels of the old scene are gone; their layouts go with them.
        textLayouts_.clear();
        // The map is keyed by the address of each Text, so without this emptying, entries for
        // labels that no longer exist would pile up from scene to scene.
        textLayoutsScene_ = engine.sceneLoads();
    }
    DrawUi(engine);
    if (glyphs_ && glyphs_->generation() != glyphGeneration) {
        // The glyph atlas changed under the texts gathered so far.
        list.items.resize(uiStart);
        // Sprites, lines and particles keep their vertices, which lie before this mark. The UI
        // adds no instances, so that array needs no cut.
        list.vertices.resize(uiVertices);
        DrawUi(engine);
        glyphsMoved_ = true;
    }
    list_ = nullptr;
}

Vec2 DrawListBuilder::FacingSizeOnScreen(const Vec3 corners[4], Vec2* seenMin, Vec2* seenMax) const {
    // Only a quad square to the view and upright on screen is sampled at
    // one scale all over; for any other the size is left unknown.
    Vec2 p[4];
    // The clip w of the first corner is the reference for the others. Equal w means equal depth,
    // so a quad that leans away from the view is rejected; at w 10 the corners may differ by
    // 0.001.
    float w0 = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec4 clip = list_->worldViewProj * Vec4(corners[k], 1);
        // A corner at or behind the camera has no usable place on screen, and dividing by its w
        // would give nonsense.
        if (clip.w <= 1e-6f) return Vec2(0);
        if (k == 0) w0 = clip.w;
        if (std::fabs(clip.w - w0) > 1e-4f * w0) return Vec2(0);
        // Maps -1..1 to pixels: on a screen 1080 wide, 0.5 becomes 0.75 and then 810.
        p[k] = (Vec2(clip) / clip.w * 0.5f + 0.5f) *
               Vec2(static_cast<float>(list_->width), static_cast<float>(list_->height));
    }
    // Corner 0 to 1 is the width and corner 1 to 2 the height, so callers must pass corners going
    // round the quad in that order.
    const Vec2 across = p[1] - p[0], up = p[2] - p[1];
    // A slant of up to a thousandth is accepted, such as one pixel of rise over an edge 1000
    // pixels long, so rounding does not disqualify an upright quad.
    if (std::fabs(across.y) > 1e-3f * std::fabs(across.x) || std::fabs(up.x) > 1e-3f * std::fabs(up.y)) return Vec2(0);
    if (seenMin && seenMax && across.x != 0 && up.y != 0) {
        // u runs from corner 0 to corner 1, v from 1 at corner 1 to 0 at
        // corner 2; the screen spans 0 to its size both ways.
        const Vec2 screen(static_cast<float>(list_->width), static_cast<float>(list_->height));
        // Solves for u at the screen's left and right edges. A quad from -540 to 1620 on a 1080
        // wide screen has across.x 2160, giving u0 = 0.25 and u1 = 0.75: the middle half is seen.
        // The min and max below also serve a mirrored quad, where across.x is negative.
        const float u0 = -p[0].x / across.x, u1 = (screen.x - p[0].x) / across.x;
        const float v0 = 1 + p[1].y / up.y, v1 = 1 - (screen.y - p[1].y) / up.y;
        *seenMin = glm::clamp(Vec2(std::min(u0, u1), std::min(v0, v1)), Vec2(0), Vec2(1));
        *seenMax = glm::clamp(Vec2(std::max(u0, u1), std::max(v0, v1)), Vec2(0), Vec2(1));
    }
    return Vec2(std::fabs(across.x), std::fabs(up.y));
}

// The search through the resources is handed over as a callback, so it runs only if the picture
// source calls it.
FaceLayer DrawListBuilder::FacesFor(Engine& engine, const Material& material) {
    if (material.textureGroup.empty()) return {};
    return pictures_.Faces(material.textureGroup, material.image, [&] {
        std::vector<std::string> images;
        for (auto& [path, resource] : engine.resources.items())
            if (auto* m = dynamic_cast<Material*>(resource.get()); m && m->textureGroup == material.textureGroup)
                images.push_back(m->image);
        std::sort(images.begin(), images.end());
        // Sorting and removing duplicates makes the list depend only on which images the group
        // has, not on the order in which resources are stored or how many materials share an
        // image.
        images.erase(std::unique(images.begin(), images.end()), images.end());
        return images;
    });
}

void DrawListBuilder::DrawInstances(Mesh mesh, const std::vector<MeshInstance>& list, PictureId picture,
                                    PictureId faces, bool depthWrite) {
    if (list.empty()) return;
    DrawItem d;
    d.mesh = mesh;
    d.picture = picture ? picture : pictures_.Picture("", Vec2(0));
    d.faces = faces;
    // Taken before the insert, so it is the index of this draw's first instance.
    d.first = list_->instances.size();
    d.count = list.size();
    d.depthWrite = depthWrite;
    list_->instances.insert(list_->instances.end(), list.begin(), list.end());
    list_->items.push_back(d);
}

// Copies the vertices, so the caller may empty and reuse its own batch afterwards. Empty data adds
// no item; DrawUi's flush and burnt-out particle bursts rely on that.
void DrawListBuilder::DrawQuadBatch(const std::vector<QuadVertex>& data, PictureId picture, bool world) {
    if (data.empty()) return;
    DrawItem d;
    d.picture = picture;
    d.first = list_->vertices.size();
    d.count = data.size();
    d.world = world;
    list_->vertices.insert(list_->vertices.end(), data.begin(), data.end());
    list_->items.push_back(d);
}

// Works in two stages: the walk sorts objects into cubes, mesh groups and single items, and only
// then are draws added. Cubes go first and write depth; everything else follows from far to near
// without writing it.
void DrawListBuilder::DrawWorld(Engine& engine, const Vec3& cameraPos, const Vec3& cameraForward) {
    // Gather: opaque cubes per face array and back picture, translucent
    // groups and items.
    std::map<std::pair<PictureId, PictureId>, std::vector<MeshInstance>> cubes;
    // Cubes in the order met, with their face and back picture; their faces'
    // layers are looked up once the faces shown are all known.
    struct Faced {
        MeshInstance instance;
        const Material* face;
        PictureId back;
    };
    std::vector<Faced> faced;
    // Collected during the walk and handed to HoldFaces before any layer is looked up.
    std::map<std::string, std::vector<std::string>> shownFaces;  // per group
    struct Group {
        Mesh mesh = Mesh::Quad;
        PictureId picture = 0;
        std::vector<MeshInstance> list;
        float depthSum = 0;
    };
    std::map<std::string, Group> groups;
    std::vector<Translucent> items;
    // Distance along the view direction, not straight to the point. With the camera at z -10
    // looking along +z, the point (3, 4, 0) has depth 10, the same as anything else in its plane.
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - cameraPos, cameraForward); };
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // Returning before the children are visited hides the whole subtree of an inactive or
        // destroyed object.
        if (!o.activeSelf() || o.destroyed()) return;
        // A RectTransform keeps the object itself out of the world, but its children are still
        // visited.
        if (!o.GetComponent<RectTransform>()) {
            if (auto* mr = o.GetComponent<MeshRenderer>(); mr && mr->enabled) {
                MeshInstance inst{};
                PutMatrix(inst.model, o.WorldMatrix());
                const Material* m = mr->materials.empty() ? nullptr : mr->materials[0].get();
                const Color c = m ? m->color : Color(1, 1, 1, 1);
                inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
                // Stands for no face; for cubes it is replaced once the faces' layers are known.
                inst.layer = -1;
                if (mr->mesh == "cube") {
                    // A cube's first material gives its tint and face, its second the back
                    // picture.
                    const Material* back = mr->materials.size() > 1 ? mr->materials[1].get() : nullptr;
                    const PictureId backPicture = back ? pictures_.Picture(back->image, Vec2(0)) : pictures_.ClearPicture();
                    if (m && !m->textureGroup.empty()) shownFaces[m->textureGroup].push_back(m->image);
                    faced.push_back({inst, m, backPicture});
                } else {
                    const Mesh mesh = NamedMesh(mr->mesh);
                    // The tint is not part of the key: it travels with each instance, so markers
                    // of different colours still share one draw.
                    Group& g = groups[std::string(MeshName(mesh)) + "|" + (m ? m->image : "")];
                    g.mesh = mesh;
                    g.picture = pictures_.Picture(m ? m->image : "", Vec2(0));
                    g.list.push_back(inst);
                    g.depthSum += depthOf(o.position());
                }
            }
            // These checks are independent, so an object with a sprite, a line and particles adds
            // three items, each sorted on its own.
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
    // Every face the frame shows is told before the first cube takes its
    // layer: the array does not change under the cubes gathered.
    for (auto& [group, images] : shownFaces) {
        // Many cubes can show the same image; each is named once per group.
        std::sort(images.begin(), images.end());
        images.erase(std::unique(images.begin(), images.end()), images.end());
        pictures_.HoldFaces(group, images);
    }
    for (Faced& f : faced) {
        const FaceLayer faces = f.face ? FacesFor(engine, *f.face) : FaceLayer{};
        f.instance.layer = static_cast<float>(faces.layer);
        cubes[{faces.array, f.back}].push_back(f.instance);
    }

    // The map's key is face array then back picture, while DrawInstances takes the picture first,
    // hence the swap.
    for (auto& [pictures, list] : cubes) DrawInstances(Mesh::Cube, list, pictures.second, pictures.first, true);
    for (auto& [key, g] : groups) {
        // Frames lie just behind the markers at the same depth.
        const float bias = g.mesh == Mesh::Frame ? 0.01f : g.mesh == Mesh::Marker ? -0.01f : 0.0f;
        // A group is sorted as a whole by its mean depth. Markers at 10 and 12 average 11 and sort
        // at 10.99; frames with the same mean sort at 11.01 and so are drawn before them. The list
        // is never empty, since a group is created only when an instance joins it.
        items.push_back({g.depthSum / static_cast<float>(g.list.size()) + bias, 0, key, nullptr});
    }
    // Stable, so items of equal depth keep the order they were gathered in from one frame to the
    // next, without flicker.
    std::stable_sort(items.begin(), items.end(),
                     [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });

    // The camera's axes as seen on screen, used to turn particles towards the viewer. Looking
    // along +z gives right = +x and up = +y.
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), cameraForward));
    const Vec3 up = glm::cross(cameraForward, right);
    auto drawQuads = [&](const std::vector<QuadVertex>& quads, PictureId picture) {
        DrawQuadBatch(quads, picture, true);
    };
    auto pushQuad = [](std::vector<QuadVertex>& out, const Vec3 corners[4], const Color colors[4],
                       const PicturePart& part = {}) {
        // v is 1 along the lower edge and 0 along the upper. The part's scale and offset then move
        // these into the piece of picture held: with scale 0.5 and offset 0.25, u runs from 0.25
        // to 0.75.
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k : {0, 1, 2, 2, 3, 0})
            out.push_back({corners[k].x, corners[k].y, corners[k].z, uv[k][0] * part.scale.x + part.offset.x,
                           uv[k][1] * part.scale.y + part.offset.y, colors[k].r, colors[k].g, colors[k].b,
                           colors[k].a});
    };
    for (const Translucent& item : items) {
        if (item.kind == 0) {
            Group& g = groups[item.key];
            DrawInstances(g.mesh, g.list, g.picture, 0, false);
            continue;
        }
        GameObject& o = *item.object;
        std::vector<QuadVertex> quads;
        if (item.kind == 1) {
            auto* sr = o.GetComponent<SpriteRenderer>();
            Vec2 size = sr->sprite->worldSize();
            // A sprite without a usable size is drawn as one unit square, before the object's own
            // matrix is applied.
            if (size.x <= 0 || size.y <= 0) size = Vec2(1, 1);
            const Mat4 m = o.WorldMatrix();
            Vec3 c[4];
            // Bottom left, bottom right, top right, top left: the order both FacingSizeOnScreen
            // and pushQuad count on.
            const float xy[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) c[k] = Vec3(m * Vec4(xy[k][0] * size.x, xy[k][1] * size.y, 0, 1));
            // A backdrop larger than the screen may be held only where it shows.
            Vec2 seenMin(0), seenMax(1);
            const Vec2 drawn = FacingSizeOnScreen(c, &seenMin, &seenMax);
            const PicturePart part = pictures_.PictureSeen(sr->sprite->image, drawn, seenMin, seenMax);
            const Color colors[4] = {sr->color, sr->color, sr->color, sr->color};
            pushQuad(quads, c, colors, part);
            drawQuads(quads, part.id);
        } else if (item.kind == 2) {
            auto* lr = o.GetComponent<LineRenderer>();
            const Vec3 a = lr->positions[0], b = lr->positions[1];
            Vec3 side = glm::cross(b - a, cameraForward);
            // The strip is widened at right angles to both the line and the view. A line of no
            // length, or one pointing straight along the view, has no such direction and takes the
            // camera's right instead.
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : right;
            const Vec3 c[4] = {a - side * (lr->startWidth * 0.5f), b - side * (lr->endWidth * 0.5f),
                               b + side * (lr->endWidth * 0.5f), a + side * (lr->startWidth * 0.5f)};
            const Color colors[4] = {lr->startColor, lr->endColor, lr->endColor, lr->startColor};
            pushQuad(quads, c, colors);
            drawQuads(quads, pictures_.Picture(lr->material ? lr->material->image : "", Vec2(0)));
        } else {
            auto* ps = o.GetComponent<ParticleSystem>();
            const float t = static_cast<float>(engine.time.time - ps->playTime);
            const float life = std::max(0.01f, ps->startLifetime);
            const Vec3 origin = o.position();
            for (int i = 0; i < ps->burstCount; ++i) {
                // A fixed spread per particle: a burst looks the same each time.
                const float a = static_cast<float>(i) * 2.39996f;
                // Steps z through -1..1 without a random source: particle 0 gets -1, particle 1
                // about 0.236, particle 2 about -0.528. The next line gives the matching radius on
                // a unit sphere, and z is then flattened to 0.3 in the direction.
                const float z = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * 2.0f - 1.0f;
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                const Vec3 dir(r * std::cos(a), r * std::sin(a), z * 0.3f);
                // Speeds range from 0.55 of startSpeed up to just under all of it: particle 0 gets
                // 0.55, particle 1 about 0.72.
                const float speed = ps->startSpeed * (0.55f + 0.45f * std::fmod(static_cast<float>(i) * 0.381966f, 1.0f));
                const float age = t / life;
                // Age is the same for the whole burst, so past its lifetime no quad is added and
                // the batch stays empty.
                if (age >= 1.0f) continue;
                // Outward travel slows with age while the fall grows with the square of time. At
                // speed 2, t 0.5 and life 1, the direction is scaled by 2 * 0.5 * 0.825 = 0.825
                // and the drop is 0.15.
                const Vec3 p = origin + dir * speed * t * (1.0f - 0.35f * age) + Vec3(0, -0.6f * t * t, 0);
                // Half the edge length, as the corners lie s to either side of the centre. The
                // full edge shrinks towards half of startSize at the end of life.
                const float s = ps->startSize * (1.0f - 0.5f * age) * 0.5f;
                Color col = ps->startColor;
                col.a *= 1.0f - age;
                const Vec3 c[4] = {p - right * s - up * s, p + right * s - up * s, p + right * s + up * s,
                                   p - right * s + up * s};
                const Color colors[4] = {col, col, col, col};
                pushQuad(quads, c, colors);
            }
            drawQuads(quads, pictures_.Picture(ps->material ? ps->material->image : "", Vec2(0)));
        }
    }
}

// Adds to one running batch across all canvases, in drawing order. A batch ends only when the
// picture changes, so neighbours sharing a picture merge even across canvases.
void DrawListBuilder::DrawUi(Engine& engine) {
    const Vec2 screen(static_cast<float>(list_->width), static_cast<float>(list_->height));
    std::vector<GameObject*> canvases;
    for (GameObject* root : engine.scene().roots())
        if (root->GetComponent<Canvas>() && root->activeSelf() && !root->destroyed()) canvases.push_back(root);
    // Canvases with equal sorting order keep the order of the scene's roots.
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    std::vector<QuadVertex> batch;
    PictureId batchPicture = 0;
    auto flush = [&] {
        DrawQuadBatch(batch, batchPicture, false);
        batch.clear();
    };
    auto quad = [&](PictureId picture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
        if (picture != batchPicture) {
            // The gathered quads belong to the old picture, so they must go out before
            // batchPicture changes.
            flush();
            batchPicture = picture;
        }
        // The lower corners take uv1.y, because y grows upwards on screen while v grows downwards
        // in the picture.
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
                    // Disabled is tested first, so a button that is both disabled and pressed
                    // looks disabled. Its own sprite, if set, replaces the dimming: without one,
                    // opaque white becomes 0.55 grey at alpha 0.7.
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
                // Tested after the button's tint, on the colour really drawn. Taking max and min
                // of both edges also handles a negative size. Merely touching the edge does not
                // count: a rectangle from x -200 to 0 is skipped.
                const bool visible = color.a > 0 && r.size.x != 0 && r.size.y != 0 &&
                                     std::max(r.min.x, r1.x) > 0 && std::min(r.min.x, r1.x) < screen.x &&
                                     std::max(r.min.y, r1.y) > 0 && std::min(r.min.y, r1.y) < screen.y;
                if (visible)
                    quad(pictures_.Picture(sprite ? sprite->image : "", r.size), r.min, r1, Vec2(0, 0), Vec2(1, 1),
                         color);
            }
            if (auto* text = o.GetComponent<Text>(); text && text->enabled && !text->text.empty() && Glyphs().ok()) {
                GlyphAtlas& glyphs = *glyphs_;
                const float scale = rt->CanvasScale();
                // Set for each label before its layout is built, since canvases may differ in
                // scale and share the one atlas.
                glyphs.SetScale(scale);
                // Creates an entry for a label not met before. Its stored text is empty while the
                // label's is not, so the comparison below fails and the label is laid out.
                TextLayout& layout = textLayouts_[text];
                const bool same = layout.atlasGeneration == glyphs.generation() && layout.text == text->text &&
                                  layout.fontSize == text->fontSize && layout.color == text->color &&
                                  layout.alignment == static_cast<int>(text->alignment) && layout.bold == text->bold &&
                                  layout.wrap == text->wrap && layout.lineSpacing == text->lineSpacing &&
                                  layout.scale == scale && layout.size == rt->size;
                if (same) {
                    vh.Clear();
                    for (std::size_t q = 0; q + 3 < layout.vertices.size(); q += 4)
                        vh.AddQuad({layout.vertices[q], layout.vertices[q + 1], layout.vertices[q + 2],
                                    layout.vertices[q + 3]});
                } else {
                    BuildTextMesh(*text, rt->size, glyphs, vh);
                    ++textLayoutsBuilt_;
                    // Stored before the modifiers run, so the next frame can apply them afresh to
                    // unmodified quads instead of piling them up.
                    layout = {text->text, text->fontSize,      text->color, static_cast<int>(text->alignment),
                              text->bold, text->wrap,          text->lineSpacing, scale,
                              rt->size,   glyphs.generation(), vh.vertices()};
                }
                ApplyMeshModifiers(o, vh);
                const Vec2 centre = r.center();
                const auto& v = vh.vertices();
                for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
                    // Glyph positions are canvas units measured from the rectangle's centre. With
                    // centre (540, 960) and scale 2, position (10, -5) lands on pixel (560, 950).
                    const Vec2 p0 = centre + Vec2(v[q].position) * scale;
                    const Vec2 p2 = centre + Vec2(v[q + 2].position) * scale;
                    if (p0 == p2) continue;  // a line feed
                    // Corners may have been moved one by one; draw the quad
                    // through its own four corners.
                    if (glyphs.picture() != batchPicture) {
                        flush();
                        batchPicture = glyphs.picture();
                    }
                    // The quad helper above knows only upright rectangles of one colour; here each
                    // corner keeps its own position, texture coordinates and colour.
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
    // The last batch has no picture change after it to send it out.
    flush();
}

}  // namespace twinpath
