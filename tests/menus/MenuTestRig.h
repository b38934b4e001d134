#pragma once

// A headless engine on the real scenes, with presses fed through the same
// input path a finger takes (pointer down, then up a frame later, which the
// engine turns into a button click).

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "tests/support/GameEngine.h"

namespace twinpath {

class MenuTestRig : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        PrepareGameEngine(engine, log);
    }

    // Loads the scene and runs its first frame (every Start).
    void Open(const std::string& scene) {
        engine.LoadSceneNow(scene);
        Step();
    }

    void Step() {
        engine.Frame(kStep);
        feeder.BeginFrame();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) Step();
    }

    GameObject* Obj(const std::string& path) { return engine.scene().Find(path); }
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }

    // A finger press and release on the object's centre. False when there is
    // nothing on screen there.
    bool Tap(const std::string& path) {
        GameObject* o = Obj(path);
        auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rt) {
            ADD_FAILURE() << "no UI object " << path;
            return false;
        }
        TapAt(rt->ScreenRect().center());
        return true;
    }
    void TapAt(Vec2 p) {
        feeder.PointerMove(p);
        feeder.PointerDown(p);
        Step();
        feeder.PointerUp(p);
        Step();
    }
    void Key(const std::string& name) {
        feeder.Key(name);
        Step();
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    InputFeeder feeder{engine.input};
};

}  // namespace twinpath
