#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace twinpath {

// ---- 3D renderers: plain data that the backend draws ----

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";  // "cube", "frame", "quad": models the backend knows
    // On a cube, entry 0 is the tile face and entry 1 the picture on its
    // back (the carved back that wall cubes turn to the camera).
    std::vector<std::shared_ptr<Material>> materials;
    bool enabled = true;
};

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;  // alpha fades
    int sortingOrder = 0;
    bool enabled = true;
};

class LineRenderer : public Component {
public:
    std::array<Vec3, 2> positions{Vec3(0), Vec3(0)};
    float startWidth = 0.05f, endWidth = 0.05f;  // world units
    Color startColor, endColor;
    std::shared_ptr<Material> material;  // its picture runs along the line; none draws it plain
    bool enabled = true;
    void SetPosition(int index, const Vec3& p) {
        if (index >= 0 && index < 2) positions[index] = p;
    }
};

class ParticleSystem : public Component {
public:
    float startLifetime = 1.0f;  // seconds a particle lives
    float startSpeed = 2.0f;
    float startSize = 0.1f;
    int burstCount = 24;
    Color startColor;
    std::shared_ptr<Material> material;  // picture of one particle; none draws plain squares
    // Time of the last Play(), or a negative value when stopped.
    double playTime = -1.0;
    void Play();
    void Stop() { playTime = -1.0; }
    bool isPlaying() const;
};

class BoxCollider : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};
    bool enabled = true;
};

// Perspective camera looking along its local +z.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float orthographicSize = 5.0f;
    Color backgroundColor{0.1f, 0.12f, 0.16f, 1.0f};
    bool isMain = true;

    Vec2 screenSize() const;
    // World point that maps to screen point (x, y) at distance z in front of
    // the camera. Screen origin is bottom-left, in pixels.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    Mat4 ViewMatrix() const;        // world to camera space (+z forward)
    Mat4 ProjectionMatrix() const;  // camera space to clip space, OpenGL style
};

// ---- Audio ----

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    // Restarts the current clip, interrupting it.
    void Play();
    void Stop();
    // Plays over whatever else this source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
};

// ---- UI canvas ----

// Placement of a UI element inside its parent's rectangle, in reference
// pixels of the canvas (portrait layout scaled to the window).
class RectTransform : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, 0..1
    Vec2 offset{0};           // from the anchor, reference pixels
    Vec2 size{100, 100};      // reference pixels
    // Screen rectangle in pixels (bottom-left origin), object scale included.
    struct Rect {
        Vec2 min{0}, size{0};
        bool Contains(Vec2 p) const {
            return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
        }
        Vec2 center() const { return min + size * 0.5f; }
    };
    Rect ScreenRect() const;
    float CanvasScale() const;
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;
    bool activeWhilePaused = false;  // overlays that stay pressable while the game is paused
    float ScaleFor(Vec2 screen) const;
};

class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;  // null draws a plain rectangle
    Color color;
    bool enabled = true;
    // A shown picture takes the presses on it, so nothing under it gets
    // them; off for decoration drawn over what it decorates (a choice
    // marker over its button), so that the press goes through to it.
    bool raycastTarget = true;
};

struct UIVertex {
    Vec3 position{0};  // reference pixels relative to the text's rect centre
    Color color;
    Vec2 uv{0};
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    int fontSize = 40;  // reference pixels
    Color color;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float lineSpacing = 1.0f;
    // Lines end where the next word (or, in Chinese, the next character)
    // would pass the rectangle's right edge, not only at line feeds.
    bool wrap = false;
    bool enabled = true;
};

class VertexHelper;

// Hook for behaviours that reshape a label's vertices after layout (letter
// spacing and the like); see TextMesh.h.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // The pressed look shows while the pointer holds the button.
    bool pressed = false;
    std::shared_ptr<Sprite> pressedSprite, disabledSprite;
    void Click() {
        if (interactable && onClick) onClick();
    }
};

}  // namespace twinpath
