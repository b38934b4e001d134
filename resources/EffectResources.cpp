#include "resources/EffectResources.h"

#include <string>

#include "board/BonusTable.h"
#include "curves/CurveResource.h"
#include "effects/FinalProc.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

// The opening flight in the space of one row (the board puts the curve at
// the row's height): in from above the left edge close to the camera, a wide
// swing down to the right and behind the board, then a short last stretch
// straight at the camera into the middle of the row, so the cube arrives
// facing the player and slides along the row to its cell.
BezierPath StartCurve() {
    return BezierPath({{-2.4f, 1.7f, -1.4f},
                       {-0.8f, 1.9f, -1.1f},
                       {1.9f, 1.4f, 0.2f},
                       {1.6f, 0.6f, 1.5f},
                       {1.3f, -0.1f, 2.6f},
                       {0.0f, 0.0f, 0.7f},
                       {0.0f, 0.0f, 0.0f}});
}

// The removal flight, authored end first: the cube travels it backwards
// from its cell (the curve's end, placed on the cube) with a hop towards
// the camera, then up and out over the top edge.
BezierPath RemovalCurve() {
    return BezierPath({{0.6f, 5.5f, -1.6f}, {0.4f, 2.0f, -1.2f}, {0.0f, 0.1f, -0.8f}, {0.0f, 0.0f, 0.0f}});
}

// World units per picture pixel: the pictures are drawn at phone resolution.
constexpr float kPopupScale = 0.2f;
constexpr float kGameOverScale = 0.2f;
// How far the game-over picture sits in front of the prefab's origin.
constexpr float kGameOverDepth = 4.4f;

PrefabFactory SpritePrefab(const std::string& name, const std::string& picture, float scale) {
    return [=](Engine& engine, GameObject* parent) {
        GameObject* obj = engine.CreateObject(name, parent);
        obj->AddComponent<SpriteRenderer>()->sprite = engine.resources.Load<Sprite>(picture);
        obj->localScale = Vec3(scale);
        return obj;
    };
}

// The game-over text is placed with the rotation and the spot the end
// effects give it; the picture child undoes that rotation so it faces the
// camera and sits in front of the board, above it until it falls.
GameObject* GameOverText(Engine& engine, GameObject* parent) {
    GameObject* root = engine.CreateObject("text_gameover", parent);
    GameObject* picture = engine.CreateObject("Text", root);
    const Quat undo = glm::inverse(EulerToQuat(FinalProc::GameOverTextAngles));
    picture->localRotation = undo;
    picture->localPosition = undo * Vec3(0, 0, kGameOverDepth);
    picture->localScale = Vec3(kGameOverScale);
    picture->AddComponent<SpriteRenderer>()->sprite = engine.resources.Load<Sprite>(ResourcePath::TextGameOver);
    return root;
}

// The burst over a cleared board: gold sparks, started as it is made.
GameObject* FinalExplosion(Engine& engine, GameObject* parent) {
    GameObject* obj = engine.CreateObject("FinalExplosion", parent);
    auto* burst = obj->AddComponent<ParticleSystem>();
    burst->startLifetime = 2.0f;
    burst->startSpeed = 2.6f;
    burst->startSize = 0.28f;
    burst->burstCount = 120;
    burst->startColor = Color{1.0f, 0.84f, 0.4f, 1.0f};
    burst->material = engine.resources.Load<Material>(ResourcePath::Spark);
    burst->Play();
    return obj;
}

}  // namespace

void RegisterEffectResources(Resources& resources) {
    RegisterCurve(resources, ResourcePath::PathStart, StartCurve());
    RegisterCurve(resources, ResourcePath::PathEliminating, RemovalCurve());
    for (const BonusStep& step : BonusTable) {
        const std::string path = std::string(BonusFolder) + step.popup;
        resources.AddPrefab(path, SpritePrefab(path.substr(path.find_last_of('/') + 1), path, kPopupScale));
    }
    resources.AddPrefab(ResourcePath::TextGameOver, GameOverText);
    resources.AddPrefab(ResourcePath::FinalExplosion, FinalExplosion);
}

}  // namespace twinpath
