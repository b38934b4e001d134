#include "resources/Catalogue.h"

#include <memory>
#include <string>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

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
    return [=](Engine& engine, GameObject* parent) {
        GameObject* obj = engine.CreateObject(name, parent);
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->materials = materials;
        if (collider) {
            auto* box = obj->AddComponent<BoxCollider>();
            box->size = Vec3(CubeModel::Width, CubeModel::Height, CubeModel::Depth);
        }
        return obj;
    };
}

void AddFaces(Resources& resources, const std::string& folder, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + names[i];
        resources.Add(MakeMaterial(path, path, Color(1, 1, 1, 1)));
    }
}

}  // namespace

void RegisterBoardResources(Resources& resources) {
    auto side = MakeMaterial("Genal/MjboxSide", "Genal/MjboxSide", Color(0.98f, 0.95f, 0.86f, 1));
    auto frame = MakeMaterial("Genal/MjboxFrameMat", "Genal/MjboxFrame", Color(1, 1, 1, 1), true);
    auto frame1 = MakeMaterial("Genal/MjboxFrame1Mat", "Genal/MjboxFrame1", Color(1, 1, 1, 1), true);
    auto mask = MakeMaterial("Genal/MjBoxMaskMat", "Genal/MjBoxMask", Color(1, 1, 1, 1), true);
    auto hint = MakeMaterial("Genal/MjBoxHintMat", "Genal/MjBoxHint", Color(1, 1, 1, 1), true);
    for (auto& m : {side, frame, frame1, mask, hint}) resources.Add(m);

    // Entry 0 is the face; the board replaces it with the tile's material.
    resources.AddPrefab(ResourcePath::MjboxBase, MeshPrefab("MjboxBase", "cube", {side, side}, true));
    resources.AddPrefab(ResourcePath::MjboxFrame, MeshPrefab("MjboxFrame", "frame", {frame}, false));
    resources.AddPrefab(ResourcePath::MjboxFrame1, MeshPrefab("MjboxFrame1", "frame", {frame1}, false));
    resources.AddPrefab(ResourcePath::MjBoxMask, MeshPrefab("MjBoxMask", "marker", {mask}, false));
    resources.AddPrefab(ResourcePath::MjBoxHint, MeshPrefab("MjBoxHint", "marker", {hint}, false));

    AddFaces(resources, ResourcePath::CellsMahjong, MakeCube::TabMahjong1Mats, 42);
    AddFaces(resources, ResourcePath::CellsGem, MakeCube::TabGemMats, 35);
    AddFaces(resources, ResourcePath::CellsSymbol, MakeCube::TabSymbolMats, 36);
    AddFaces(resources, ResourcePath::CellsPlant, MakeCube::TabPlantMats, 36);
}

}  // namespace twinpath
