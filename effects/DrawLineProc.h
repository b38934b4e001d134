#pragma once

// The connecting path of a removed pair, drawn for a moment as up to three
// straight segments that thin out every frame. Lives on "Scripts" beside the
// board and takes its "SetLine0".."SetLine3" and "StartLine" messages.

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class LineRenderer;

class DrawLineProc : public Behaviour {
public:
    // The scene objects that carry the four line renderers.
    static constexpr const char* LineObjectNames[4] = {"DrawLine0", "DrawLine1", "DrawLine2", "DrawLine3"};
    static constexpr float StartWidth = 0.15f;
    static constexpr float WidthStepPerFrame = 0.004f;
    // The points sit this much nearer the camera than the tiles' centres.
    static constexpr float TowardsCamera = 0.04f;

    void Awake() override;
    void Start() override;
    void Update() override;
    double IdleSeconds() const override { return DrawLineTime < 0 ? kIdleForever : 0.0; }

    void SetLine(int index, const Vec3& p);
    void StartLine(float time);

    GameObject* LineRenderObject0 = nullptr;
    GameObject* LineRenderObject1 = nullptr;
    GameObject* LineRenderObject2 = nullptr;
    GameObject* LineRenderObject3 = nullptr;
    LineRenderer* lineRenderer0 = nullptr;
    LineRenderer* lineRenderer1 = nullptr;
    LineRenderer* lineRenderer2 = nullptr;
    LineRenderer* lineRenderer3 = nullptr;
    int lineLength = 2;
    Vec3 v0{0}, v1{0}, v2{0}, v3{0};
    Vec3 v00{0};
    Countdown DrawLineTime = 0.0f;
    float LineWidth = 0.0f;

private:
    void SetWidths(float width);
};

}  // namespace twinpath
