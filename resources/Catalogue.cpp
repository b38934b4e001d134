/*
 * Fills the resource catalogue with the materials and mesh prefabs a board is drawn from.
 * Materials are made first as shared objects; the prefab factories then capture the same pointers
 * that are added to the catalogue. A factory creates its object only when it is invoked with an
 * engine and a parent, so registration itself puts nothing in a scene. The faces of styles 1 to 4
 * are added last, one material per name in the style's table.
 */
#include "resources/Catalogue.h"

#include <memory>
#include <string>

#include "state/FaceNames.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

// The lookup path and the picture can differ: Genal/MjboxFrameMat draws Genal/MjboxFrame.
// Materials are opaque unless the caller passes true.
std::shared_ptr<Material> MakeMaterial(const std::string& path, const std::string& image, Color color,
                                       bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->path = path;
    m->image = image;
    m->color = color;
    m->transparent = transparent;
    return m;
}

// A prefab of one object with a mesh renderer, optionally a box collider.
PrefabFactory MeshPrefab(const std::string& name, const std::string& mesh,
                         std::vector<std::shared_ptr<Material>> materials, bool collider) {
    // Captures by value because the factory is run after this function has returned; references to
    // the arguments would dangle. Copying the list copies pointers, so objects from one factory
    // start out sharing their materials.
    return [=](Engine& engine, GameObject* parent) {
        GameObject* obj = engine.CreateObject(name, parent);
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->materials = materials;
        if (collider) {
            auto* box = obj->AddComponent<BoxCollider>();
            // The size comes from CubeModel and not from the mesh passed in, so another mesh would
            // still get a cube-sized box.
            box->size = Vec3(CubeModel::Width, CubeModel::Height, CubeModel::Depth);
        }
        return obj;
    };
}

// The faces of one style form one texture group, so the renderer draws a
// whole board of them at once.
void AddFaces(Resources& resources, const FaceStyle& style) {
    for (const char* name : style.names) {
        // Nothing is put between folder and name, so the folder must bring its own separator. The
        // result is both the material's path and its picture.
        const std::string path = style.folder + std::string(name);
        auto face = MakeMaterial(path, path, Color(1, 1, 1, 1));
        face->textureGroup = style.folder;
        resources.Add(face);
    }
}

}  // namespace

void RegisterBoardResources(Resources& resources) {
    auto side = MakeMaterial("Genal/MjboxSide", "Genal/MjboxSide", Color(0.98f, 0.95f, 0.86f, 1));
    auto frame = MakeMaterial("Genal/MjboxFrameMat", "Genal/MjboxFrame", Color(1, 1, 1, 1), true);
    auto frame1 = MakeMaterial("Genal/MjboxFrame1Mat", "Genal/MjboxFrame1", Color(1, 1, 1, 1), true);
    auto mask = MakeMaterial("Genal/MjBoxMaskMat", "Genal/MjBoxMask", Color(1, 1, 1, 1), true);
    auto hint = MakeMaterial("Genal/MjBoxHintMat", "Genal/MjBoxHint", Color(1, 1, 1, 1), true);
    auto cursor = MakeMaterial("Genal/MjBoxCursorMat", "Genal/MjBoxCursor", Color(1, 1, 1, 1), true);
    auto back = MakeMaterial(ResourcePath::MjboxBack, ResourcePath::MjboxBack, Color(1, 1, 1, 1));
    auto pathLine = MakeMaterial(ResourcePath::PathLine, ResourcePath::PathLine, Color(1, 1, 1, 1), true);
    auto spark = MakeMaterial(ResourcePath::Spark, ResourcePath::Spark, Color(1, 1, 1, 1), true);
    // pathLine and spark belong to no prefab below; AddGameEffects loads them by path, so they
    // have to be in this list.
    for (auto& m : {side, frame, frame1, mask, hint, cursor, back, pathLine, spark}) resources.Add(m);

    // Entry 0 is the face, which the board replaces with the tile's
    // material; entry 1 is the back.
    resources.AddPrefab(ResourcePath::MjboxBase, MeshPrefab("MjboxBase", "cube", {side, back}, true));
    // Frames and markers are made without a collider, unlike the cube above.
    resources.AddPrefab(ResourcePath::MjboxFrame, MeshPrefab("MjboxFrame", "frame", {frame}, false));
    resources.AddPrefab(ResourcePath::MjboxFrame1, MeshPrefab("MjboxFrame1", "frame", {frame1}, false));
    resources.AddPrefab(ResourcePath::MjBoxMask, MeshPrefab("MjBoxMask", "marker", {mask}, false));
    resources.AddPrefab(ResourcePath::MjBoxHint, MeshPrefab("MjBoxHint", "marker", {hint}, false));
    resources.AddPrefab(ResourcePath::MjBoxCursor, MeshPrefab("MjBoxCursor", "marker", {cursor}, false));

    // Style 1 holds every mahjong face of style 0.
    for (int style = 1; style < 5; ++style) AddFaces(resources, FaceStyles[style]);
}

}  // namespace twinpath
