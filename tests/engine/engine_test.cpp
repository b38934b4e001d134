#include "engine/Engine.h"
#include "tests/support/Need.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace twinpath {
namespace {

// Records every lifecycle call and message it sees into a shared journal.
class Probe : public Behaviour {
public:
    Probe(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { journal_.push_back(tag_ + ".awake"); }
    void Start() override { journal_.push_back(tag_ + ".start"); }
    void Update() override { journal_.push_back(tag_ + ".update"); }
    void OnGUI() override { journal_.push_back(tag_ + ".gui"); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

class EngineTest : public ::testing::Test {
protected:
    Log log;
    MemoryStore store;
    Engine engine{log, store};
    std::vector<std::string> journal;
};

TEST_F(EngineTest, MessagesReachEveryHandlerWithTheirArgument) {
    GameObject* obj = engine.CreateObject("Scripts");
    auto* a = obj->AddComponent<Behaviour>();
    auto* b = obj->AddComponent<Behaviour>();
    obj->AddComponent<Behaviour>();  // handles nothing
    std::vector<std::string> got;
    a->OnMessage("Seled", [&](const MessageArg& arg) { got.push_back("a" + std::to_string(ArgInt(arg))); });
    b->OnMessage("Seled", [&](const MessageArg& arg) { got.push_back("b" + std::to_string(ArgInt(arg))); });
    a->OnMessage("Name", [&](const MessageArg& arg) { got.push_back(ArgString(arg)); });
    a->OnMessage("Scale", [&](const MessageArg& arg) { got.push_back(std::to_string(ArgFloat(arg))); });
    a->OnMessage("Where", [&](const MessageArg& arg) { got.push_back(std::to_string(ArgVec3(arg).z)); });

    EXPECT_EQ(obj->SendMessage("Seled", 7), 2);
    EXPECT_EQ(obj->SendMessage("Name", std::string("MJ:1:2:3")), 1);
    EXPECT_EQ(obj->SendMessage("Scale", 0.5f), 1);
    EXPECT_EQ(obj->SendMessage("Where", Vec3(1, 2, 3)), 1);
    EXPECT_EQ(obj->SendMessage("Nobody"), 0);
    EXPECT_EQ(got, (std::vector<std::string>{"a7", "b7", "MJ:1:2:3", "0.500000", "3.000000"}));
    // A handler asking for another type reads that type's zero.
    EXPECT_EQ(ArgInt(MessageArg(std::string("x"))), 0);
    EXPECT_EQ(ArgString(MessageArg(3)), "");
}

TEST_F(EngineTest, FrameRunsStartBeforeUpdateAndGuiAfterEveryUpdate) {
    engine.RegisterScene("One", [&](Engine& e) {
        e.CreateObject("A")->AddComponent<Probe>(journal, "a");
        e.CreateObject("B")->AddComponent<Probe>(journal, "b");
    });
    engine.LoadSceneNow("One");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake"}));
    journal.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.gui", "b.gui"}));

    // A behaviour added during a frame starts in the next one, before its update.
    journal.clear();
    engine.CreateObject("C")->AddComponent<Probe>(journal, "c");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.start", "a.update", "b.update", "c.update", "a.gui",
                                                 "b.gui", "c.gui"}));
}

TEST_F(EngineTest, SceneSwitchHappensAtEndOfFrameAndKeepsPersistentObjects) {
    GameObject* keeper = nullptr;
    engine.RegisterScene("First", [&](Engine& e) {
        keeper = e.CreateObject("Keeper");
        e.DontDestroyOnLoad(keeper);
        e.CreateObject("Local")->AddComponent<Probe>(journal, "local");
    });
    engine.RegisterScene("Second", [&](Engine& e) { e.CreateObject("Fresh"); });
    engine.LoadSceneNow("First");
    GameObject* local = engine.scene().Find("Local");
    ASSERT_NE(local, nullptr);

    engine.LoadScene("Second");
    EXPECT_EQ(engine.activeSceneName(), "First");  // not before the frame ends
    journal.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"local.start", "local.update", "local.gui"}));
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_EQ(engine.scene().Find("Local"), nullptr);
    EXPECT_EQ(engine.scene().Find("Keeper"), keeper);
    EXPECT_NE(engine.scene().Find("Fresh"), nullptr);

    engine.LoadScene("Nowhere");  // unknown: logged, nothing changes
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(EngineTest, DelayedDestroyFiresInTheFrameItFallsDue) {
    GameObject* obj = engine.CreateObject("Popup");
    obj->AddComponent<Probe>(journal, "p");
    engine.Destroy(obj, 0.5f);
    const float step = 0.1f;
    int frame = 0;
    while (!obj->destroyed() && frame < 20) {
        engine.Frame(step, (frame + 1) * step);
        ++frame;
    }
    EXPECT_EQ(frame, 5);  // time 0.5 reached in the fifth frame
    // It still updated in the frame it was destroyed in, never after.
    journal.clear();
    engine.Frame(step);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.scene().Find("Popup"), nullptr);
}

TEST_F(EngineTest, PauseStopsGameBehavioursGameTimeAndDelaysButNotPauseAwareOnes) {
    GameObject* game = engine.CreateObject("Game");
    game->AddComponent<Probe>(journal, "game");
    GameObject* ads = engine.CreateObject("Ads");
    ads->AddComponent<Probe>(journal, "ads")->runsWhilePaused = true;
    GameObject* popup = engine.CreateObject("Popup");
    engine.Destroy(popup, 0.25f);
    engine.Frame(0.1f);
    journal.clear();

    engine.NotifyBackground(true);
    EXPECT_TRUE(engine.paused());
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ads.update"), 5);
    EXPECT_NEAR(engine.time.gameTime, 0.1, 1e-6);
    EXPECT_NEAR(engine.time.time, 0.6, 1e-6);
    EXPECT_FALSE(popup->destroyed());  // its delay counts game time

    // A second reason keeps the pause when the first one ends.
    engine.SetPaused("fullscreen-ad", true);
    engine.NotifyBackground(false);
    engine.Frame(0.1f);
    EXPECT_TRUE(engine.paused());
    engine.SetPaused("fullscreen-ad", false);
    journal.clear();
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.update"), 2);
    EXPECT_TRUE(popup->destroyed());
}

// What a press lands on: the topmost picture or button under it, canvas by
// canvas in drawing order; a button fires only when it is that (or owns it).
TEST_F(EngineTest, APressGoesToTheTopmostUiUnderItAndNoFurther) {
    InputFeeder feeder(engine.input);
    int clicks[3] = {0, 0, 0};
    auto node = [&](const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->offset = offset;
        rt->size = size;
        return o;
    };
    auto canvas = [&](const std::string& name, int order) {
        GameObject* root = engine.CreateObject(name);
        auto* c = root->AddComponent<Canvas>();
        c->referenceResolution = Vec2(540, 960);
        c->sortingOrder = order;
        return root;
    };
    // On the screen's 540 x 960: a row of three buttons at y 480.
    engine.screenSize = Vec2(540, 960);
    GameObject* high = canvas("High", 5);  // made first, drawn last
    GameObject* low = canvas("Low", 0);
    GameObject* same = canvas("Same", 0);  // drawn after Low
    for (int i = 0; i < 3; ++i) {
        GameObject* b = node("B" + std::to_string(i), low, Vec2(-180 + 180 * i, 0), Vec2(100, 100));
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick = [&clicks, i] { ++clicks[i]; };
        // A badge on the button is part of it.
        node("Badge", b, Vec2(30, 30), Vec2(30, 30))->AddComponent<Image>();
    }
    GameObject* bar = node("Bar", high, Vec2(-180, 0), Vec2(140, 140));  // over B0, a higher canvas
    bar->AddComponent<Image>();
    node("Sheet", same, Vec2(0, 0), Vec2(140, 140))->AddComponent<Image>();  // over B1, a later canvas
    node("Marker", same, Vec2(180, 0), Vec2(140, 140))->AddComponent<Image>()->raycastTarget = false;  // over B2
    auto tap = [&](Vec2 p) {
        feeder.BeginFrame();
        feeder.PointerMove(p);
        feeder.PointerDown(p);
        engine.Frame(0.1f);
        feeder.BeginFrame();
        feeder.PointerUp(p);
        engine.Frame(0.1f);
    };
    struct Case {
        const char* what;
        Vec2 at;
        const char* top;  // UiObjectAt's name, "" for none
        int button;       // which button fires, -1 none
    };
    const Case cases[] = {
        {"a bar on a higher canvas", {90, 480}, "Bar", -1},
        {"a sheet on a canvas drawn later", {270, 480}, "Sheet", -1},
        {"a marker that takes no presses", {450, 480}, "B2", 2},
        {"the button's own badge", {480, 510}, "Badge", 2},
        {"nothing", {270, 900}, "", -1},
    };
    for (const Case& c : cases) {
        GameObject* top = engine.UiObjectAt(c.at);
        EXPECT_EQ(top ? top->name() : "", c.top) << c.what;
        const int before[3] = {clicks[0], clicks[1], clicks[2]};
        tap(c.at);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(clicks[i] - before[i], i == c.button ? 1 : 0) << c.what << ", B" << i;
    }
    // A hidden cover or a canvas paused away covers nothing.
    bar->SetActive(false);
    tap(Vec2(90, 480));
    EXPECT_EQ(clicks[0], 1);
    bar->SetActive(true);
    engine.SetPaused("test", true);
    Need<Canvas>(high).activeWhilePaused = false;
    Need<Canvas>(low).activeWhilePaused = true;
    EXPECT_EQ(engine.ButtonAt(Vec2(90, 480)), low->Find("B0")->GetComponent<Button>());
    engine.SetPaused("test", false);
    // A press that starts on a button and ends off it fires nothing.
    feeder.BeginFrame();
    feeder.PointerDown(Vec2(450, 480));
    engine.Frame(0.1f);
    feeder.BeginFrame();
    feeder.PointerUp(Vec2(270, 900));
    engine.Frame(0.1f);
    EXPECT_EQ(clicks[2], 2);
}

TEST_F(EngineTest, PathLookupAcceptsLeadingSlashInChildPaths) {
    GameObject* canvas = engine.CreateObject("Canvas");
    GameObject* panel = engine.CreateObject("PlayPanel", canvas);
    GameObject* hint = engine.CreateObject("PbHint", panel);
    EXPECT_EQ(engine.scene().Find("Canvas/PlayPanel/PbHint"), hint);
    EXPECT_EQ(engine.scene().Find("/Canvas/PlayPanel/PbHint"), hint);
    EXPECT_EQ(panel->Find("PbHint"), hint);
    EXPECT_EQ(panel->Find("/PbHint"), hint);
    EXPECT_EQ(canvas->Find("PlayPanel/PbHint"), hint);
    EXPECT_EQ(engine.scene().Find("PlayPanel/PbHint"), nullptr);  // not a root
    EXPECT_EQ(engine.scene().Find("Canvas/PbHint"), nullptr);
    EXPECT_EQ(engine.scene().FindByName("PbHint"), hint);
    EXPECT_EQ(hint->Path(), "Canvas/PlayPanel/PbHint");
}

TEST_F(EngineTest, PathLookupTriesEverySameNamedObject) {
    // Two roots and two children of the same name: the path goes on below
    // the one that has the rest of it, at the root and below it alike.
    engine.CreateObject("Canvas");
    GameObject* canvas = engine.CreateObject("Canvas");
    engine.CreateObject("Panel", canvas);
    GameObject* panel = engine.CreateObject("Panel", canvas);
    GameObject* button = engine.CreateObject("PbNext", panel);
    EXPECT_EQ(engine.scene().Find("Canvas/Panel/PbNext"), button);
    EXPECT_EQ(canvas->Find("Panel/PbNext"), button);

    engine.Destroy(panel);
    EXPECT_EQ(engine.scene().Find("Canvas/Panel/PbNext"), nullptr);
    EXPECT_EQ(canvas->Find("Panel"), canvas->children()[0]);
    for (const char* empty : {"", "/", "Canvas/", "//"}) EXPECT_EQ(engine.scene().Find(empty), nullptr) << empty;
}

TEST_F(EngineTest, UnreceivedMessagesAreLoggedOncePerNameInTests) {
    // The test programs switch the log on at start.
    ASSERT_TRUE(Engine::logUnreceivedMessages());
    GameObject* scripts = engine.CreateObject("Scripts");
    GameObject* board = engine.CreateObject("Board", scripts);
    scripts->AddComponent<Behaviour>()->OnMessage("SetHint", [](const MessageArg&) {});
    const auto unreceivedLines = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const std::string& l) { return l.find("has no receiver") != std::string::npos; });
    };

    EXPECT_EQ(scripts->SendMessage("SetHint", 0), 1);
    EXPECT_EQ(unreceivedLines(), 0);
    EXPECT_EQ(scripts->SendMessage("SetHnt", 0), 0);  // still legal
    EXPECT_TRUE(log.Contains("Message \"SetHnt\" to \"Scripts\" has no receiver"));
    scripts->SendMessage("SetHnt", 1);
    board->SendMessage("SetHnt", 2);
    EXPECT_EQ(unreceivedLines(), 1);
    board->SendMessage("StartLine", 0.45f);
    EXPECT_TRUE(log.Contains("Message \"StartLine\" to \"Scripts/Board\" has no receiver"));
    EXPECT_EQ(unreceivedLines(), 2);

    // Off, as in the game: nothing is logged, and a message stays legal.
    Engine::SetLogUnreceivedMessages(false);
    Log quietLog;
    Engine game(quietLog, store);
    EXPECT_EQ(game.CreateObject("Scripts")->SendMessage("SetHnt", 0), 0);
    Engine::SetLogUnreceivedMessages(true);
    EXPECT_TRUE(quietLog.Lines().empty());
}

TEST_F(EngineTest, WorldTransformFollowsParentAndEulerOrder) {
    GameObject* parent = engine.CreateObject("Parent");
    parent->localPosition = Vec3(1, 0, 0);
    parent->SetLocalEulerAngles(Vec3(0, 90, 0));
    GameObject* child = engine.CreateObject("Child", parent);
    child->localPosition = Vec3(0, 0, 1);
    // Turning +90 about y carries local +z onto world +x (left-handed).
    EXPECT_NEAR(child->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->position().z, 0.0f, 1e-5f);
    // z first, then x, then y: (180, 180, 0) turns the face (+z) away from a
    // camera on -z, (0, 180, 0) turns it towards it.
    EXPECT_NEAR((EulerToQuat(Vec3(0, 180, 0)) * Vec3(0, 0, 1)).z, -1.0f, 1e-5f);
    EXPECT_NEAR((EulerToQuat(Vec3(180, 180, 0)) * Vec3(0, 0, 1)).z, 1.0f, 1e-5f);
    const Vec3 e = QuatToEuler(EulerToQuat(Vec3(30, 40, 50)));
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 40, 1e-3f);
    EXPECT_NEAR(e.z, 50, 1e-3f);
}

TEST_F(EngineTest, CameraMapsScreenToWorldAndRaysHitTheNearestBox) {
    engine.screenSize = Vec2(540, 960);
    GameObject* camObj = engine.CreateObject("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 90;
    ASSERT_EQ(engine.mainCamera(), cam);

    // Vertical fov 90: the top edge at depth 5 is 5 units up; aspect 0.5625.
    const Vec3 top = cam->ScreenToWorldPoint(Vec3(270, 960, 5));
    EXPECT_NEAR(top.x, 0, 1e-4f);
    EXPECT_NEAR(top.y, 5, 1e-4f);
    EXPECT_NEAR(top.z, 5, 1e-4f);
    const Vec3 right = cam->ScreenToWorldPoint(Vec3(540, 480, 5));
    EXPECT_NEAR(right.x, 5 * 0.5625f, 1e-4f);
    const Vec3 back = cam->WorldToScreenPoint(Vec3(1, 2, 10));
    EXPECT_NEAR(cam->ScreenToWorldPoint(back).y, 2, 1e-4f);

    // Two boxes on the same line of sight, one behind the other.
    auto addBox = [&](const char* name, Vec3 at) {
        GameObject* o = engine.CreateObject(name);
        o->localPosition = at;
        o->SetLocalEulerAngles(Vec3(180, 180, 0));
        o->AddComponent<BoxCollider>();
        return o;
    };
    GameObject* nearBox = addBox("Near", Vec3(1, 2, 10));
    addBox("Far", Vec3(2, 4, 20));
    const Ray ray = cam->ScreenPointToRay(Vec2(back.x, back.y));
    RaycastHit hit = engine.Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, nearBox);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);  // its front face
    EXPECT_FALSE(engine.Raycast(ray, hit.distance - 0.1f));  // out of reach
    nearBox->SetActive(false);
    hit = engine.Raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name(), "Far");
    EXPECT_FALSE(engine.Raycast(cam->ScreenPointToRay(Vec2(10, 10)), 100));
}

TEST(RandomTest, DrawIsZeroForEmptyRangeAndCoversSmallRanges) {
    Random random(42);
    EXPECT_EQ(random.Range(0), 0);
    EXPECT_EQ(random.Range(-3), 0);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = random.Range(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    for (int n : seen) EXPECT_GT(n, 800);
    Random again(42), other(42);
    EXPECT_EQ(again.Range(1000), other.Range(1000));  // seeded runs repeat
}

TEST(ResourcesTest, MissingPathGivesNullAndOneLogLine) {
    Log log;
    MemoryStore store;
    Engine engine(log, store);
    EXPECT_EQ(engine.resources.Load<Material>("Cells/Nowhere/none"), nullptr);
    EXPECT_EQ(engine.Instantiate("Genal/Nothing", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("Cells/Nowhere/none"));
    EXPECT_TRUE(log.Contains("Genal/Nothing"));
}

// Waits for input, or until its timer runs out.
class Sleeper : public Behaviour {
public:
    explicit Sleeper(double idle) : idle_(idle) {}
    double IdleSeconds() const override { return idle_; }
    double idle_;
};

TEST_F(EngineTest, AStillSceneSleepsUntilItsNearestReasonToWake) {
    GameObject* obj = engine.CreateObject("Still");
    auto* forever = obj->AddComponent<Sleeper>(kIdleForever);
    // Not started yet: its start is the next frame's work.
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    engine.Frame(0.1f);
    EXPECT_EQ(engine.IdleSeconds(), kIdleForever);

    auto* timer = obj->AddComponent<Sleeper>(0.7);
    engine.Frame(0.1f);
    EXPECT_DOUBLE_EQ(engine.IdleSeconds(), 0.7);
    GameObject* gone = engine.CreateObject("Gone");
    engine.Destroy(gone, 0.25f);
    EXPECT_NEAR(engine.IdleSeconds(), 0.25, 1e-6);
    engine.Frame(0.3f);  // the destroy is done
    EXPECT_DOUBLE_EQ(engine.IdleSeconds(), 0.7);

    // A behaviour that says nothing of its frames needs every one.
    obj->AddComponent<Behaviour>();
    engine.Frame(0.1f);
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    for (auto& c : obj->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != forever && b != timer) b->enabled = false;
    EXPECT_DOUBLE_EQ(engine.IdleSeconds(), 0.7);

    // While paused only what runs while paused counts, and delayed destroys wait.
    engine.Destroy(engine.CreateObject("Later"), 0.1f);
    engine.SetPaused("test", true);
    EXPECT_EQ(engine.IdleSeconds(), kIdleForever);
    timer->runsWhilePaused = true;
    EXPECT_DOUBLE_EQ(engine.IdleSeconds(), 0.7);
    engine.SetPaused("test", false);
    EXPECT_NEAR(engine.IdleSeconds(), 0.1, 1e-6);
}

TEST_F(EngineTest, InputAPendingSceneOrARequestKeepTheFramesComing) {
    engine.RegisterScene("Next", [](Engine& e) { e.CreateObject("Next"); });
    engine.CreateObject("Still")->AddComponent<Sleeper>(kIdleForever);
    engine.Frame(0.1f);
    ASSERT_EQ(engine.IdleSeconds(), kIdleForever);

    // A request holds for the one frame it was made for.
    engine.StayAwake();
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    EXPECT_EQ(engine.IdleSeconds(), kIdleForever);

    InputFeeder feeder(engine.input);
    feeder.PointerDown(Vec2(10, 10));  // held: a drag may move things
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    feeder.BeginFrame();
    feeder.PointerUp(Vec2(10, 10));
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    feeder.BeginFrame();
    feeder.Key("Escape");
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
    feeder.BeginFrame();
    EXPECT_EQ(engine.IdleSeconds(), kIdleForever);

    engine.LoadScene("Next");
    EXPECT_EQ(engine.IdleSeconds(), 0.0);
}

}  // namespace
}  // namespace twinpath
