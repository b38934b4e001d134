#pragma once

#include "engine/Component.h"
#include "engine/KeyValueStore.h"

namespace twinpath {

class Engine;
class GameObject;
class Text;

// A line across the top of every screen that tells the player, once, when
// progress cannot be saved for now (a full or read-only storage, a lock
// held by another program), and goes when it can again. The game goes on
// meanwhile: what waits is saved when the storage lets it.
class StoreNotice : public Behaviour {
public:
    static constexpr char RootName[] = "StoreNotice";
    static constexpr char BarPath[] = "StoreNotice/Bar";
    static constexpr int SortingOrder = 1100;  // over the ads
    static constexpr double ShowSeconds = 5.0;

    static StoreNotice* Create(Engine& engine);
    void Update() override;
    double IdleSeconds() const override;

private:
    GameObject* bar_ = nullptr;
    Text* text_ = nullptr;
    StoreTrouble shown_ = StoreTrouble::None;
    double hideAt_ = 0;
};

}  // namespace twinpath
