/*
 * Messages store the four corner points and start a countdown; each update then narrows the lines
 * and hands the points to the renderers until the time runs out. The points are read every frame,
 * so a corner sent while the lines show moves them.
 */
#include "effects/DrawLineProc.h"

#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

void DrawLineProc::Awake() {
    const char* names[4] = {Msg::SetLine0, Msg::SetLine1, Msg::SetLine2, Msg::SetLine3};
    // The index is captured by value because each handler runs long after the loop has ended.
    for (int i = 0; i < 4; ++i) OnMessage(names[i], [this, i](const MessageArg& a) { SetLine(i, ArgVec3(a)); });
    OnMessage(Msg::StartLine, [this](const MessageArg& a) { StartLine(ArgFloat(a)); });
}

void DrawLineProc::Start() {
    Scene& scene = engine().scene();
    GameObject** objects[4] = {&LineRenderObject0, &LineRenderObject1, &LineRenderObject2, &LineRenderObject3};
    LineRenderer** renderers[4] = {&lineRenderer0, &lineRenderer1, &lineRenderer2, &lineRenderer3};
    for (int i = 0; i < 4; ++i) {
        *objects[i] = scene.Find(LineObjectNames[i]);
        *renderers[i] = *objects[i] ? (*objects[i])->GetComponent<LineRenderer>() : nullptr;
        if (!*renderers[i]) engine().log.Warn(std::string("Path line object ") + LineObjectNames[i] + " has no line");
    }
    // Zero width keeps the lines unseen until StartLine.
    SetWidths(0.0f);
}

void DrawLineProc::SetLine(int index, const Vec3& p) {
    Vec3* fields[4] = {&v0, &v1, &v2, &v3};
    // Other indices are ignored; the smaller z is what brings the point nearer the camera.
    if (index >= 0 && index < 4) *fields[index] = Vec3(p.x, p.y, p.z - TowardsCamera);
}

void DrawLineProc::StartLine(float time) {
    // From 0.15 at 0.004 per frame the width reaches zero on the 38th update, unless the time ends
    // sooner.
    LineWidth = StartWidth;
    DrawLineTime = time;
}

void DrawLineProc::SetWidths(float width) {
    for (LineRenderer* r : {lineRenderer0, lineRenderer1, lineRenderer2, lineRenderer3})
        if (r) r->startWidth = r->endWidth = width;
}

void DrawLineProc::Update() {
    if (DrawLineTime < 0) return;
    DrawLineTime.TickFromZero(engine().time.deltaTime);
    // Per frame, not per second: a slow frame rate keeps more of the width.
    if (LineWidth > WidthStepPerFrame)
        LineWidth -= WidthStepPerFrame;
    else
        LineWidth = 0.0f;
    // Ending the time hides the lines at once, whatever width is left, and collapses them to a
    // single point.
    if (DrawLineTime <= 0) {
        SetWidths(0.0f);
        for (LineRenderer* r : {lineRenderer0, lineRenderer1, lineRenderer2, lineRenderer3})
            if (r) r->positions = {v00, v00};
        return;
    }
    SetWidths(LineWidth);
    // Neighbouring segments share a corner, which keeps the drawn path joined.
    if (lineRenderer0) lineRenderer0->positions = {v0, v1};
    if (lineRenderer1) lineRenderer1->positions = {v1, v2};
    if (lineRenderer2) lineRenderer2->positions = {v2, v3};
}

}  // namespace twinpath
