// The keyboard's focus over UI buttons on a bare engine: which buttons it
// may reach, how the keys move it and press, and what takes it away.

#include "engine/Engine.h"
#include "tests/support/Need.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twinpath {
namespace {

class KeyHolder : public Behaviour {
public:
    void Update() override { engine().uiFocus.HoldKeys(); }
};

class UiFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.screenSize = Vec2(540, 960);
        GameObject* root = engine.CreateObject("Low");
        root->AddComponent<Canvas>()->referenceResolution = Vec2(540, 960);
        low = root;
        // Two rows of two at y 680 and 480; a third row of one button under
        // a cover, one switched off and a backdrop that only swallows presses.
        for (int i = 0; i < 4; ++i)
            button("B" + std::to_string(i), low, Vec2(i % 2 ? 90 : -90, i < 2 ? 200 : 0), Vec2(120, 100), i);
        button("Covered", low, Vec2(-90, -200), Vec2(120, 100), 4);
        Node("Cover", low, Vec2(-90, -200), Vec2(200, 200))->AddComponent<Image>();
        button("Off", low, Vec2(90, -200), Vec2(120, 100), 5)->GetComponent<Button>()->interactable = false;
        Node("Backdrop", low, Vec2(0, -400), Vec2(540, 100))->AddComponent<Button>();
    }

    GameObject* Node(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->offset = offset;
        rt->size = size;
        return o;
    }
    GameObject* button(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size, int id) {
        GameObject* o = Node(name, parent, offset, size);
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick = [this, id] { clicks.push_back(id); };
        return o;
    }
    void Key(const std::string& name) {
        feeder.BeginFrame();
        feeder.Key(name);
        engine.Frame(0.1f);
    }
    std::string Focused() const {
        const Button* b = engine.uiFocus.focused();
        return b ? b->gameObject()->name() : "";
    }
    std::vector<std::string> ReachableNames() const {
        std::vector<std::string> names;
        for (const Button* b : engine.uiFocus.Reachable()) names.push_back(b->gameObject()->name());
        return names;
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    InputFeeder feeder{engine.input};
    GameObject* low = nullptr;
    std::vector<int> clicks;
};

TEST_F(UiFocusTest, OnlyWhatATapCouldPressInReadingOrderAndAHigherCanvasFirst) {
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
    // A panel on a higher canvas takes the focus while it has a button.
    GameObject* high = engine.CreateObject("High");
    high->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* ok = button("Ok", high, Vec2(0, -300), Vec2(200, 100), 9);
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"Ok"}));
    ok->SetActive(false);
    EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
    // While paused, only the canvases that stay pressable.
    engine.SetPaused("test", true);
    EXPECT_TRUE(ReachableNames().empty());
    Need<Canvas>(low).activeWhilePaused = true;
    EXPECT_EQ(ReachableNames().size(), 4u);
}

TEST_F(UiFocusTest, KeysShowMoveAndPressAndThePointerOrAHolderTakesThemAway) {
    // Nothing is made before a key.
    EXPECT_EQ(low->Find("B0/FocusRing"), nullptr);
    Key("Return");
    EXPECT_EQ(Focused(), "B0") << "the first key shows the focus";
    EXPECT_TRUE(clicks.empty()) << "and presses nothing";
    GameObject* ring = low->Find("B0/FocusRing");
    ASSERT_NE(ring, nullptr);
    struct Step {
        const char* key;
        const char* focused;
    };
    const Step steps[] = {
        {"Right", "B1"}, {"Right", "B1"},  // nothing further right
        {"Down", "B3"},  {"Left", "B2"},  {"Up", "B0"},
        {"Tab", "B1"},   {"Tab", "B2"},   {"Tab", "B3"}, {"Tab", "B0"},  // round again
        {"Shift+Tab", "B3"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focused) << s.key;
    }
    Key("Space");
    Key("Return");
    EXPECT_EQ(clicks, (std::vector<int>{3, 3}));
    EXPECT_EQ(ring->parent()->name(), "B3");
    // The ring takes no presses: a tap on the focused button still lands
    // on it, and the pointer's press hides the focus.
    const Vec2 at = Need<RectTransform>(low->Find("B3")).ScreenRect().center();
    EXPECT_EQ(engine.ButtonAt(at), low->Find("B3")->GetComponent<Button>());
    feeder.BeginFrame();
    feeder.PointerMove(at);
    feeder.PointerDown(at);
    engine.Frame(0.1f);
    feeder.BeginFrame();
    feeder.PointerUp(at);
    engine.Frame(0.1f);
    EXPECT_EQ(clicks.back(), 3);
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    EXPECT_TRUE(ring->destroyed() || !ring->activeInHierarchy());

    // A focused button that goes away takes the focus with it.
    Key("Tab");
    ASSERT_EQ(Focused(), "B0");
    low->Find("B0")->SetActive(false);
    feeder.BeginFrame();
    engine.Frame(0.1f);
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    low->Find("B0")->SetActive(true);

    // A screen that reads the keys itself holds them.
    engine.CreateObject("Board")->AddComponent<KeyHolder>();
    const std::size_t before = clicks.size();
    for (const char* key : {"Tab", "Return", "Down", "Return"}) Key(key);
    EXPECT_EQ(engine.uiFocus.focused(), nullptr);
    EXPECT_EQ(clicks.size(), before);
}

}  // namespace
}  // namespace twinpath
