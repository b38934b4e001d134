#pragma once

// The end-of-game effects on "Effects": the final explosion and the falling
// game-over text. The play screen starts them with the messages
// "CreateFinalTime" and "CreateGameOver".

#include <array>

#include "engine/Component.h"

namespace twinpath {

class FinalProc : public Behaviour {
public:
    static constexpr float FallSpeed = 10.0f;  // units per second
    static inline const Vec3 ExplosionAt{0, 0, 0.5f};
    static inline const Vec3 GameOverTextAt{0, 7, -4.9f};
    static inline const Vec3 GameOverTextAngles{-90, 180, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
    double IdleSeconds() const override;

    void CreateFinalTime();
    void CreateGameOver();

    std::array<GameObject*, 8> resobj{};
    // The text's rotation; the final explosion sets it as well, so a game
    // over without a win before it still gets a valid one.
    Quat quatAng = EulerToQuat(GameOverTextAngles);
    GameObject* manager = nullptr;
    bool StartAni = false;
    bool StartGameOverAni = false;
};

}  // namespace twinpath
