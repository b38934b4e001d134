// Behaviours hear once when their object goes: destroyed now or later, its
// scene unloaded, or the engine shut down.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Engine.h"

namespace twinpath {
namespace {

// Counts OnDestroy calls by object name. It lives at namespace scope, so it outlasts every engine
// and can still be read after one is gone; a name never counted reads as 0.
std::map<std::string, int> gone;

class Witness : public Behaviour {
public:
    void OnDestroy() override {
        ++gone[gameObject()->name()];
        // The object is still there to be looked at.
        EXPECT_FALSE(gameObject()->name().empty());
    }
};

class OnDestroyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engines shut down by an earlier test add to the counts after that test's last check, so
        // each test starts by clearing them.
        gone.clear();
        log.SetQuiet(true);
        engine.RegisterScene("A", [](Engine& e) {
            GameObject* root = e.CreateObject("Root");
            root->AddComponent<Witness>();
            e.CreateObject("Child", root)->AddComponent<Witness>();
            GameObject* keep = e.CreateObject("Keeper");
            keep->AddComponent<Witness>();
            e.DontDestroyOnLoad(keep);
        });
        engine.RegisterScene("B", [](Engine&) {});
    }
    Log log;
    MemoryStore store;
    // Declared last and so destroyed first, while the log and store it was given still exist.
    Engine engine{log, store};
};

TEST_F(OnDestroyTest, DestroyTellsTheWholeSubtreeOnce) {
    engine.LoadSceneNow("A");
    GameObject* root = engine.scene().Find("Root");
    engine.Destroy(root);
    EXPECT_EQ(gone["Root"], 1);
    EXPECT_EQ(gone["Child"], 1);
    // No frame runs between the two calls, and the second must not count again.
    engine.Destroy(root);
    engine.LoadSceneNow("B");  // already gone: not told again
    EXPECT_EQ(gone["Root"], 1);
    EXPECT_EQ(gone["Child"], 1);
    EXPECT_EQ(gone["Keeper"], 0);
}

TEST_F(OnDestroyTest, DelayedDestroyTellsWhenItHappens) {
    engine.LoadSceneNow("A");
    engine.Destroy(engine.scene().Find("Root/Child"), 0.5f);
    // Twenty frames of 0.02 reach 0.4 seconds, short of the 0.5 delay; the next twenty pass it and
    // end at 0.8.
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_EQ(gone["Child"], 0);
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_EQ(gone["Child"], 1);
    EXPECT_EQ(gone["Root"], 0);
}

TEST_F(OnDestroyTest, SceneUnloadAndShutdownTellTheRest) {
    {
        Log l;
        l.SetQuiet(true);
        MemoryStore s;
        // A local engine, so that its shutdown falls inside the test and can be checked after the
        // block. The fixture's own engine loads no scene here and adds nothing to the counts.
        Engine e{l, s};
        e.RegisterScene("A", [](Engine& en) {
            en.CreateObject("Root")->AddComponent<Witness>();
            GameObject* keep = en.CreateObject("Keeper");
            keep->AddComponent<Witness>();
            en.DontDestroyOnLoad(keep);
        });
        e.RegisterScene("B", [](Engine&) {});
        e.LoadSceneNow("A");
        e.LoadSceneNow("B");
        EXPECT_EQ(gone["Root"], 1);
        EXPECT_EQ(gone["Keeper"], 0);  // survives the load
    }
    EXPECT_EQ(gone["Keeper"], 1);  // goes with the engine
}

}  // namespace
}  // namespace twinpath
