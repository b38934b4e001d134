// Touch input and camera of the play screen: the camera fitted to the
// screen's shape, taps cast onto the cubes, drag panning, pinch and wheel
// zoom (the last two only with the modern option).

#include <algorithm>
#include <cmath>
#include <limits>

#include "play/PlayScript.h"
#include "board/BoardObjects.h"
#include "board/LevelValues.h"
#include "board/MakeCube.h"
#include "engine/CubeModel.h"
#include "state/CrossSceneState.h"

namespace twinpath {

namespace {
constexpr float kCameraDepth = 2.8f;
constexpr float kTouchDepth = 10.0f;
}  // namespace

PlayScript::CameraPlacement PlayScript::CameraFor(float rateWH, int selChallenge) {
    if (selChallenge >= 1) {
        if (rateWH > 0.74f) return {0.1f, 94};
        if (rateWH < 0.47f) return {0, 98};
        if (rateWH < 0.51f) return {0, 96};
        if (rateWH < 0.63f) return {0.03f, 90};
        return {0.07f, 90};
    }
    if (rateWH > 0.74f) return {0, 90};
    if (rateWH < 0.46f) return {0, 104};
    if (rateWH < 0.51f) return {0, 102};
    return {0, 90};
}

void PlayScript::SetupCamera() {
    engine().input.multiTouchEnabled = SelModern;
    Camera* cam = engine().mainCamera();
    if (!cam) return;
    // The pan limits are what the camera, as the scene placed it, sees at
    // the board's depth.
    const Vec2 screen = engine().screenSize;
    const Vec3 corner = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, kCameraDepth));
    ViewPointWidth2 = corner.x;
    ViewPointHeight2 = corner.y;
    const CameraPlacement place = CameraFor(RateWH, SelChallenge);
    GameObject* o = cam->gameObject();
    o->SetPosition(Vec3(o->position().x, place.y, -kCameraDepth));
    cam->fieldOfView = std::max(place.fieldOfView, LayoutFitFieldOfView(RateWH, SelChallenge));
    cam->orthographicSize = kCameraDepth;
}

// The challenge and relax layouts are twelve tiles wide whatever the
// level; on 16:9 and on the tallest phones the table's view cuts the outer
// columns off (by 2 % to 7 % of the screen width), and a tile that cannot be
// seen cannot be picked. The view is widened just enough for the frame, with
// a small margin, on those shapes only.
float PlayScript::LayoutFitFieldOfView(float rateWH, int selChallenge) {
    if (selChallenge < 1 || rateWH <= 0) return 0;
    const float columns = static_cast<float>(LayoutColumns);
    const float halfWidth = LayoutMastStep.x * (columns - 1) / 2 + CubeModel::Width * LayoutMastScale.x / 2;
    // The cube's front face is nearer the camera than the board plane.
    const float depth = kCameraDepth - CubeModel::Depth * LayoutMastScale.z / 2;
    const float margin = 1.02f;
    const float tanHalf = halfWidth * margin / (depth * rateWH);
    return 2 * glm::degrees(std::atan(tanHalf));
}

PlayScript::ScreenBand PlayScript::BoardBand() const {
    const Vec2 screen = engine().screenSize;
    ScreenBand band{0, screen.y};
    Scene& scene = engine().scene();
    if (GameObject* top = scene.Find(HudPath::TopImage))
        if (auto* rt = top->GetComponent<RectTransform>()) band.top = std::min(band.top, rt->ScreenRect().min.y);
    if (GameObject* bottom = scene.Find(HudPath::BottomObjects))
        if (auto* rt = bottom->GetComponent<RectTransform>()) {
            const RectTransform::Rect r = rt->ScreenRect();
            band.bottom = std::max(band.bottom, r.min.y + r.size.y);
        }
    return band;
}

PlayScript::CameraPlacement PlayScript::FitBetweenBars(const std::vector<Vec3>& points, Vec3 camera,
                                                       float fieldOfView, float aspect, float bandBottom,
                                                       float bandTop, float maxFieldOfView) {
    const CameraPlacement unchanged{camera.y, fieldOfView};
    if (points.empty() || aspect <= 0 || bandTop <= bandBottom) return unchanged;
    // For a view of half-height tan t, the camera heights that keep every
    // point inside, or none (lo > hi) if there are none.
    struct Heights {
        float lo, hi;
        bool across;
    };
    auto heightsFor = [&](float t) {
        Heights h{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(), true};
        for (const Vec3& p : points) {
            const float d = p.z - camera.z;
            if (d <= 0) continue;
            h.lo = std::max(h.lo, p.y - bandTop * d * t);
            h.hi = std::min(h.hi, p.y - bandBottom * d * t);
            if (std::fabs(p.x - camera.x) > aspect * d * t) h.across = false;
        }
        return h;
    };
    auto fits = [](const Heights& h) { return h.across && h.lo <= h.hi; };
    Heights h = heightsFor(std::tan(glm::radians(fieldOfView) / 2));
    float widened = fieldOfView;
    if (!fits(h)) {
        // Just wide enough: the room grows with the view, so halve the gap.
        float narrow = std::tan(glm::radians(fieldOfView) / 2);
        float wide = std::tan(glm::radians(maxFieldOfView) / 2);
        if (fits(heightsFor(wide)))
            for (int i = 0; i < 40; ++i) {
                const float mid = (narrow + wide) / 2;
                (fits(heightsFor(mid)) ? wide : narrow) = mid;
            }
        h = heightsFor(wide);
        // Too big for even the widest view: centred between the bars.
        if (h.lo > h.hi) h.lo = h.hi = (h.lo + h.hi) / 2;
        widened = 2 * glm::degrees(std::atan(wide));
    }
    return {std::clamp(camera.y, h.lo, h.hi), widened};
}

void PlayScript::FitBoardBetweenBars() {
    if (SelModern) return;
    Camera* cam = engine().mainCamera();
    GameObject* scripts = engine().scene().Find(ObjectPath::Scripts);
    const MakeCube* board = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    const Vec2 screen = engine().screenSize;
    if (!cam || !board || screen.x <= 0 || screen.y <= 0) return;
    // Every corner of every tile's box where the tile lands.
    std::vector<Vec3> corners;
    for (const auto& column : board->view().Cells)
        for (const cCells& cell : column) {
            const GameObject* cube = cell.Cobj;
            if (cell.Idx < 1 || !cube || cube->name().empty() || cube->name()[0] != 'M') continue;
            const auto* box = cube->GetComponent<BoxCollider>();
            if (!box) continue;
            const Mat4 world = cube->WorldMatrix();
            const Vec3 landing = cell.NewPos - cube->position();
            for (int c = 0; c < 8; ++c) {
                const Vec3 corner = box->center + box->size * 0.5f * Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                corners.push_back(Vec3(world * Vec4(corner, 1)) + landing);
            }
        }
    // A pixel's margin on each edge against rounding.
    const ScreenBand band = BoardBand();
    const float bottom = (band.bottom + 1) / screen.y * 2 - 1;
    const float top = (band.top - 1) / screen.y * 2 - 1;
    GameObject* o = cam->gameObject();
    const CameraPlacement place =
        FitBetweenBars(corners, o->position(), cam->fieldOfView, screen.x / screen.y, bottom, top, zoomOutMax);
    if (place.y != o->position().y) o->SetPosition(Vec3(o->position().x, place.y, o->position().z));
    cam->fieldOfView = place.fieldOfView;
}

Vec3 PlayScript::WorldPointUnderPointer(float depth) const {
    Camera* cam = engine().mainCamera();
    if (!cam) return Vec3(0);
    return cam->ScreenToWorldPoint(Vec3(engine().input.mousePosition, depth));
}

void PlayScript::CheckTouch() {
    const InputState& in = engine().input;
    const int n = in.touchCount();
    if (n != TouchCountO) {
        TouchCountChangeTime = 0.1f;
        TouchCountO = n;
        touchStart = WorldPointUnderPointer(kTouchDepth);
    }
    if (n > 2) return;
    if (n == 2) Touch2Time = Touch2DefTime;
    if (in.GetMouseButtonUp(0)) {
        if (CheckRayTime >= 0 || ScrMoveFlag > 1) return;
        // A tap on any UI (a bar, a panel, the banner) is the UI's, not the
        // tile's behind it: with zoom and panning the board can lie under
        // the bars.
        if (Touch2Time <= 0 && !engine().UiObjectAt(in.mousePosition)) {
            Camera* cam = _camPlayer ? _camPlayer : engine().mainCamera();
            if (cam) {
                _ray = cam->ScreenPointToRay(in.mousePosition);
                _rayhit = engine().Raycast(_ray, _fDistance);
                if (_rayhit && IsTileCubeName(_rayhit.object->name()))
                    SendToBoard(Msg::SeledObject, _rayhit.object->name());
            }
        }
        CheckRayTime = 0.05f;
    }
    if (in.GetMouseButtonDown(0)) {
        ScrMoveFlag = 1;
        touchStart = WorldPointUnderPointer(kTouchDepth);
    }
    if (TouchCountChangeTime > 0) return;
    if (n == 2) {
        const Touch& t0 = in.touches[0];
        const Touch& t1 = in.touches[1];
        const float now = glm::length(t0.position - t1.position);
        const float before = glm::length((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition));
        zoom((now - before) * 0.05f);
    } else if (in.GetMouseButton(0)) {
        if (!SelModern) return;
        const Vec3 p = WorldPointUnderPointer(kTouchDepth);
        const Vec3 offset = (touchStart - p) * 0.5f;
        touchStart = p;
        MoveCam(offset);
    }
    zoom(in.GetAxis("Mouse ScrollWheel") * 5.0f);
}

void PlayScript::zoom(float increment) {
    if (!SelModern) return;
    Camera* cam = engine().mainCamera();
    if (!cam) return;
    float f = cam->fieldOfView - increment;
    if (f < zoomOutMin)
        f = zoomOutMin;
    else
        f = std::min(f, zoomOutMax);
    cam->fieldOfView = f;
}

void PlayScript::MoveCam(const Vec3& red) {
    Camera* cam = engine().mainCamera();
    if (!cam) return;
    GameObject* o = cam->gameObject();
    const Vec3 p = o->position();
    if (ScrMoveFlag == 1) {
        // Small per-frame movements are a shaky tap, not a drag.
        if (std::fabs(red.x) > 0.1f || std::fabs(red.y) > 0.1f)
            ScrMoveFlag = 2;
        else
            return;
    }
    const float x = std::min(std::max(p.x + red.x, -ViewPointWidth2), ViewPointWidth2);
    const float y = std::min(std::max(p.y + red.y, -ViewPointHeight2), ViewPointHeight2);
    o->SetPosition(Vec3(x, y, p.z));
}

}  // namespace twinpath
