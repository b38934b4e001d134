/*
 * Builds UI trees one node at a time. UiNode makes a placed element, and the picture, label and
 * button helpers each add one component to a node the caller already has. AddFittedCanvas combines
 * them into a root, a container and a background.
 */
#include "scenes/UiNodes.h"

#include "ads/AdOverlay.h"
#include "engine/Engine.h"
#include "menus/CanvasFit.h"
#include "scenes/SceneParts.h"

namespace twinpath {

GameObject* AddFittedCanvas(Engine& e, const std::string& rootName, const std::string& containerName,
                            const std::string& background) {
    GameObject* root = AddCanvas(e, rootName);
    GameObject* container = UiNode(e, root, containerName, Vec2(0), Vec2(1080, 1920));
    GameObject* back = UiNode(e, container, "Back", Vec2(0), Vec2(1080, 1920));
    AddPicture(e, back, background);
    // The fitter sits on the root and is given both nodes, so it is set up after they exist.
    auto* fit = root->AddComponent<CanvasFit>();
    fit->container = container;
    fit->background = back;
    fit->bottomBandPath = ads::AdOverlay::BannerPath;
    return container;
}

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

// The callback is stored in the button, so anything it captures by pointer or reference must live
// as long as the button can be clicked.
Button* AddButton(GameObject* node, std::function<void()> onClick) {
    auto* button = node->AddComponent<Button>();
    button->onClick = std::move(onClick);
    return button;
}

}  // namespace twinpath
