/*
 * Does the maths and engine calls behind the components: camera matrices, screen and world
 * conversion, particle state, sound requests and UI rectangles. Each call reads the engine's
 * clock, window size or audio backend afresh through gameObject(), so a resized window takes
 * effect without any notice. ScreenToWorldPoint and WorldToScreenPoint undo each other and must
 * keep the same aspect and half-angle terms. UI layout climbs the parents: CanvasScale looks for a
 * canvas, and ScreenRect recurses through parent rectangles.
 */
#include "engine/Components.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace twinpath {

void ParticleSystem::Play() { playTime = gameObject()->engine().time.time; }

bool ParticleSystem::isPlaying() const {
    // Without this test a stopped system could count as playing early in a run: at time 0.2, 0.2 -
    // (-1) = 1.2 is below a lifetime of 2.
    if (playTime < 0) return false;
    return gameObject()->engine().time.time - playTime < startLifetime;
}

// ---- Camera ----

Vec2 Camera::screenSize() const { return gameObject()->engine().screenSize; }

Mat4 Camera::ViewMatrix() const {
    const GameObject* o = gameObject();
    // The object's scale is left out, so scaling a camera object doesn't distort the view.
    const Mat4 world = glm::translate(Mat4(1.0f), o->position()) * glm::mat4_cast(o->rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    const Vec2 s = screenSize();
    const float aspect = s.y > 0 ? s.x / s.y : 1.0f;
    // Camera space looks along +z; OpenGL's clip space expects -z, so flip z.
    const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane) * flip;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 s = screenSize();
    const float aspect = s.y > 0 ? s.x / s.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps pixels to -1..1 across the screen: x = 405 on a width of 540 gives 0.5.
    const float nx = s.x > 0 ? screen.x / s.x * 2.0f - 1.0f : 0.0f;
    const float ny = s.y > 0 ? screen.y / s.y * 2.0f - 1.0f : 0.0f;
    const float d = screen.z;
    const Vec3 local(nx * d * tanHalf * aspect, ny * d * tanHalf, d);
    const GameObject* o = gameObject();
    return o->position() + o->rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec2 s = screenSize();
    const float aspect = s.y > 0 ? s.x / s.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const GameObject* o = gameObject();
    const Vec3 local = glm::inverse(o->rotation()) * (world - o->position());
    // A point in the camera's own plane would divide by zero. Points behind the camera do get x
    // and y, but mirrored, so callers must check that z is positive.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    const float nx = local.x / (local.z * tanHalf * aspect);
    const float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.0f) * 0.5f * s.x, (ny + 1.0f) * 0.5f * s.y, local.z};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // The ray starts on the near plane, not at the camera; a second point one unit deeper gives
    // its direction.
    const Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
    const Vec3 farPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1.0f));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

// ---- Audio ----

void AudioSource::Play() {
    if (clip) gameObject()->engine().audio().Play(*this);
}
void AudioSource::Stop() { gameObject()->engine().audio().Stop(*this); }
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (c) gameObject()->engine().audio().PlayOneShot(*this, *c, volume * volumeScale);
}

// ---- UI ----

float Canvas::ScaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms treats halving and doubling alike: 540x1920 against 1080x1920 gives -1
    // and 0, so a match of 0.5 yields 2^-0.5, about 0.71.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

float RectTransform::CanvasScale() const {
    for (const GameObject* o = gameObject(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->ScaleFor(gameObject()->engine().screenSize);
    return 1.0f;
}

RectTransform::Rect RectTransform::ScreenRect() const {
    const GameObject* o = gameObject();
    const float scale = CanvasScale();
    Rect parentRect;
    const GameObject* p = o->parent();
    const RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
    if (pr) {
        parentRect = pr->ScreenRect();
    } else {
        parentRect.min = Vec2(0);
        parentRect.size = o->engine().screenSize;
    }
    // Scale of this object and of plain (non-rect) parents shrinks the rect
    // about its centre, as an effect that pulses a button expects.
    const Vec2 s = Vec2(o->localScale);
    // The parent's rectangle is already in pixels, so only the offset is scaled: a 540 wide parent
    // at 0, anchor 0.5, offset 100 and scale 0.5 give 270 + 50 = 320.
    const Vec2 centre = parentRect.min + parentRect.size * anchor + offset * scale;
    Rect r;
    r.size = size * scale * s;
    r.min = centre - r.size * 0.5f;
    return r;
}

}  // namespace twinpath
