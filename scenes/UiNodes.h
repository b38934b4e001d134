#pragma once

// Small builders for the UI trees of the menu scenes.

#include <functional>
#include <string>

#include "engine/Math.h"

namespace twinpath {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

// A canvas root named `rootName` whose child `containerName` holds the
// 960 x 1800 safe area, fitted into the window above the ad banner, over a
// full-window background picture. Returns the container.
GameObject* AddFittedCanvas(Engine& engine, const std::string& rootName, const std::string& containerName,
                            const std::string& background);

// A UI element at `offset` from its parent's centre, `size` reference pixels.
GameObject* UiNode(Engine& engine, GameObject* parent, const std::string& name, Vec2 offset, Vec2 size);
// Adds an image showing the picture at `sprite` (a plain rectangle when empty).
Image* AddPicture(Engine& engine, GameObject* node, const std::string& sprite, Color color = Color(1, 1, 1, 1));
Text* AddLabel(GameObject* node, const std::string& text, int fontSize, Color color, bool bold = false);
Button* AddButton(GameObject* node, std::function<void()> onClick);

}  // namespace twinpath
