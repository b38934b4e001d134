#include "effects/FinalProc.h"

#include "effects/ExplosionSpawner.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

void FinalProc::Awake() {
    OnMessage(Msg::CreateFinalTime, [this](const MessageArg&) { CreateFinalTime(); });
    OnMessage(Msg::CreateGameOver, [this](const MessageArg&) { CreateGameOver(); });
}

void FinalProc::Start() {
    resobj = {};
    StartAni = false;
    StartGameOverAni = false;
}

void FinalProc::CreateFinalTime() {
    if (SpecialEffectsScript::Instance) SpecialEffectsScript::Instance->Explosion(ExplosionAt);
    quatAng = EulerToQuat(GameOverTextAngles);
}

void FinalProc::CreateGameOver() {
    GameObject* text = engine().Instantiate(ResourcePath::TextGameOver, GameOverTextAt, quatAng);
    resobj[0] = text;
    if (!text) return;
    // The prefab's picture may sit on a child.
    SpriteRenderer* sprite = text->GetComponent<SpriteRenderer>();
    for (GameObject* c : text->children())
        if (!sprite) sprite = c->GetComponent<SpriteRenderer>();
    if (sprite) sprite->color = Color{1, 1, 1, 0.5f};
    StartGameOverAni = true;
}

double FinalProc::IdleSeconds() const {
    const GameObject* text = resobj[0];
    if (!StartGameOverAni || !text || text->destroyed()) return kIdleForever;
    return text->position().y == 0.0f ? kIdleForever : 0.0;
}

void FinalProc::Update() {
    if (!StartGameOverAni) return;
    GameObject* text = resobj[0];
    if (!text || text->destroyed()) return;
    // Straight down in the world: with the text's rotation its own y axis
    // points into the screen, and a fall along it would never come down.
    const Vec3 p = text->position();
    if (p.y > 0)
        text->SetPosition(p + Vec3(0, -FallSpeed * engine().time.deltaTime, 0));
    else
        text->SetPosition(Vec3(p.x, 0, p.z));
}

}  // namespace twinpath
