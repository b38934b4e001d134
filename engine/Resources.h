#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace twinpath {

class Engine;
class GameObject;
class Log;

// Something loaded by path: a material, sprite, sound clip or curve.
class Resource {
public:
    virtual ~Resource() = default;
    std::string path;
};

// Surface look of a mesh: a picture (by its image key, which the renderer
// resolves) tinted by a colour.
class Material : public Resource {
public:
    std::string image;
    Color color;
    bool transparent = false;
    // Materials that share a non-empty group (the faces of one tile style)
    // have pictures of one size; the renderer puts them in one texture array
    // so that a board of them is a single draw.
    std::string textureGroup;
};

class Sprite : public Resource {
public:
    std::string image;
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 100.0f;
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class AudioClip : public Resource {
public:
    std::string file;     // sound file the audio backend loads
    float length = 0.0f;  // seconds
};

// Builds a prefab's objects under `parent` (may be null) and returns the root.
using PrefabFactory = std::function<GameObject*(Engine&, GameObject* parent)>;

// The catalogue of everything the game loads by path. One path may hold one
// resource of each kind (a picture is both a sprite and a material). A
// missing path, or a path without that kind, gives null and one log line.
class Resources {
public:
    explicit Resources(Log& log) : log_(log) {}

    // Replaces a resource of the same kind at the same path.
    void Add(std::shared_ptr<Resource> resource);
    void AddPrefab(const std::string& path, PrefabFactory factory);

    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) const {
        if (auto t = Find<T>(path)) return t;
        ReportMissing(path);
        return nullptr;
    }
    // Like Load, without the log line.
    template <typename T>
    std::shared_ptr<T> Find(const std::string& path) const {
        for (auto [it, end] = items_.equal_range(path); it != end; ++it)
            if (auto t = std::dynamic_pointer_cast<T>(it->second)) return t;
        return nullptr;
    }
    const PrefabFactory* FindPrefab(const std::string& path) const;
    bool Has(const std::string& path) const { return items_.count(path) || prefabs_.count(path); }
    const std::multimap<std::string, std::shared_ptr<Resource>>& items() const { return items_; }

    void ReportMissing(const std::string& path) const;

private:
    Log& log_;
    std::multimap<std::string, std::shared_ptr<Resource>> items_;
    std::map<std::string, PrefabFactory> prefabs_;
};

}  // namespace twinpath
