#include "scenes/UiNodes.h"

#include "engine/Engine.h"

namespace twinpath {

GameObject* UiNode(Engine& engine, GameObject* parent, const std::string& name, Vec2 offset, Vec2 size) {
    GameObject* node = engine.CreateObject(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    rt->offset = offset;
    rt->size = size;
    return node;
}

Image* AddPicture(Engine& engine, GameObject* node, const std::string& sprite, Color color) {
    auto* image = node->AddComponent<Image>();
    if (!sprite.empty()) image->sprite = engine.resources.Load<Sprite>(sprite);
    image->color = color;
    return image;
}

Text* AddLabel(GameObject* node, const std::string& text, int fontSize, Color color, bool bold) {
    auto* label = node->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

Button* AddButton(GameObject* node, std::function<void()> onClick) {
    auto* button = node->AddComponent<Button>();
    button->onClick = std::move(onClick);
    return button;
}

}  // namespace twinpath
