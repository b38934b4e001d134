// The heads-up display of the play screen: theme skins, the top texts, the
// hint and reshuffle buttons, the challenge time bar and the end panels.

#include <algorithm>
#include <cmath>

#include "play/PlayScript.h"
#include "play/ProgressShowBar.h"
#include "state/CrossSceneState.h"

namespace twinpath {

namespace {

// Label colour of the bottom-bar counts and colour of the result on the
// win panels, by theme 1..5.
constexpr Color kButtonLabelColour[5] = {{0.6392f, 0.7411f, 0.7333f, 1}, {0.5607f, 0.698f, 0.6588f, 1},
                                         {0.6196f, 0.6784f, 0.7803f, 1}, {0.745f, 0.6509f, 0.5686f, 1},
                                         {0.6392f, 0.7411f, 0.7333f, 1}};
constexpr Color kFinalTimeColour[5] = {{0.7086f, 0.8586f, 0.8079f, 1}, {0.6677f, 0.7735f, 0.7383f, 1},
                                       {0.6677f, 0.7735f, 0.7383f, 1}, {0.9433f, 0.8995f, 0.752f, 1},
                                       {0.7086f, 0.8586f, 0.8079f, 1}};

// Null when either the object or its component is absent, so callers have one pointer to test.
template <typename T>
T* ComponentAt(Engine& e, const std::string& path) {
    GameObject* o = e.scene().Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

// The sprite is loaded only after the Image is found, so a path with no Image costs no load.
void SkinImage(Engine& e, const std::string& sprite, const std::string& object) {
    if (auto* image = ComponentAt<Image>(e, object)) image->sprite = e.resources.Load<Sprite>(sprite);
}

void Colour(Engine& e, const std::string& object, Color c) {
    if (auto* text = ComponentAt<Text>(e, object)) text->color = c;
}

// Takes null, and compares the object's own flag so that repeated refreshes call SetActive only on
// a real change.
void SetShown(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

// Selections count from 0 and captions from 1: challenge 1 with difficulty 0 and level 4 gives
// "C1:5", challenge 2 with level 4 gives "L:5". Other games use the level as an index into four
// names, and an index outside 0..3 gives an empty caption.
std::string PlayScript::LevelCaption(int selChallenge, int selChallDiff, int selLevel) {
    if (selChallenge == 1) return "C" + std::to_string(selChallDiff + 1) + ":" + std::to_string(selLevel + 1);
    if (selChallenge == 2) return "L:" + std::to_string(selLevel + 1);
    static const char* const names[4] = {"Easy", "Medium", "Hard", "Expert"};
    return selLevel >= 0 && selLevel < 4 ? names[selLevel] : "";
}

// Levels count from 0 here, so in challenge 1 the level captioned 20 (selLevel 19) still gets {5,
// 3} and the one captioned 21 gets {3, 1}.
PlayScript::Allowance PlayScript::AllowanceFor(int selChallenge, int selLevel) {
    if (selChallenge == 1) {
        if (selLevel < 20) return {5, 3};
        if (selLevel < 50) return {3, 1};
        if (selLevel < 100) return {2, 1};
        return {1, 1};
    }
    if (selChallenge == 2) {
        if (selLevel < 5) return {5, 3};
        if (selLevel < 10) return {3, 1};
        return {1, 1};
    }
    // Outside the challenges only levels 0 and 1 get more; any other value, a negative one too,
    // falls through to {1, 1}.
    if (selLevel == 0) return {5, 3};
    if (selLevel == 1) return {3, 1};
    return {1, 1};
}

int PlayScript::ThemeNumber() const { return ThemeNumberOf(SelChallenge, SelModern); }

// A challenge's theme wins over the modern option. The result must stay within 1..5, because
// InitBackGround uses it less one as an index into the colour tables. The web page also builds the
// name of the picture folder it fetches from this number, so it has to match the folder
// InitBackGround loads from.
int PlayScript::ThemeNumberOf(int selChallenge, bool selModern) {
    if (selChallenge == 1) return 4;
    if (selChallenge == 2) return 5;
    return selModern ? 2 : 1;
}

// ---------------------------------------------------------------- set-up

void PlayScript::InitBackGround() {
    Engine& e = engine();
    const int n = ThemeNumber();
    const std::string f = "Main/" + std::to_string(n);
    if (auto* back = ComponentAt<SpriteRenderer>(e, "Background/playback0")) {
        back->sprite = e.resources.Load<Sprite>(f + "/play_back");
        // The picture covers the widest view the camera can take on this
        // screen's shape (zoomed right out, panned to a limit), so no edge
        // of it ever shows.
        if (back->sprite && back->sprite->width > 0 && back->sprite->height > 0) {
            const Vec2 size = back->sprite->worldSize();
            const float distance = back->gameObject()->position().z + 2.8f;
            // Half the view's height at that distance is the distance times the tangent of half
            // the view angle, plus 1 unit of slack. With a distance of 10 and a zoomOutMax of 60
            // degrees that is 5.77 + 1 = 6.77.
            const float halfHeight = distance * std::tan(glm::radians(zoomOutMax / 2)) + 1.0f;
            const float halfWidth = halfHeight * RateWH;
            // One factor for both axes keeps the picture's shape, and the larger ratio is the one
            // that covers both. The 1.0 keeps a picture that is already big enough from being
            // shrunk. The size check above keeps the divisions off zero.
            const float scale = std::max({1.0f, 2 * halfWidth / size.x, 2 * halfHeight / size.y});
            back->gameObject()->localScale = Vec3(scale);
        }
    }
    SkinImage(e, f + "/play_top", HudPath::TopImage);
    SkinImage(e, f + "/play_top_dec", HudPath::TopNameImage);
    SkinImage(e, f + "/play_top_back", HudPath::TopDecImage);
    SkinImage(e, f + "/play_top_back", HudPath::BottomBack);
    SkinImage(e, f + "/pbp_home", HudPath::PbHome);
    SkinImage(e, f + "/pbp_hint", HudPath::PbHint);
    SkinImage(e, f + "/pbp_shuffle", HudPath::PbReshuffle);
    SkinImage(e, f + "/bar_back", HudPath::Progress);
    SkinImage(e, f + "/bar_fill", HudPath::ProgressBar);
    const Color label = kButtonLabelColour[n - 1];
    Colour(e, HudPath::PbHintText, label);
    Colour(e, HudPath::PbReshuffleText, label);
    // The panels' frames take the theme too.
    for (const char* frame : {HudPath::FinalFrame, HudPath::Final9Frame, HudPath::OverFrame})
        SkinImage(e, f + "/done_panel", frame);
    const Color result = kFinalTimeColour[n - 1];
    SkinImage(e, f + "/done_clear", HudPath::FinalTitle);
    SkinImage(e, f + "/done_again", HudPath::FinalPbAgain);
    SkinImage(e, f + "/done_home", HudPath::FinalPbExit);
    Colour(e, HudPath::FinalTimeText, result);
    // Final9Panel and OverPanel are brought up only in challenges (see InitFinalPanel and
    // InitGameOverPanel), so other games skip loading these skins.
    if (SelChallenge >= 1) {
        SkinImage(e, f + "/done_clear", HudPath::Final9Title);
        SkinImage(e, f + "/done_again", HudPath::Final9PbAgain);
        SkinImage(e, f + "/done_next", HudPath::Final9PbNext);
        SkinImage(e, f + "/done_home", HudPath::Final9PbExit);
        Colour(e, HudPath::Final9TimeText, result);
        SkinImage(e, f + "/done_again", HudPath::OverPbAgain);
        SkinImage(e, f + "/done_home", HudPath::OverPbExit);
    }
}

void PlayScript::InitMenuPanel() {
    Engine& e = engine();
    Scene& scene = e.scene();
    // Only challenge 1 has the time bar. Elsewhere ProgressShowBarObj is not set here, and while
    // it is null UpdateShowBar and ChallengeShowBarInit do nothing. This therefore has to run
    // before ChallengeShowBarInit.
    if (SelChallenge == 1)
        ProgressShowBarObj = scene.Find(HudPath::ProgressBar);
    else
        SetShown(scene.Find(HudPath::Progress), false);
    LevelText = ComponentAt<Text>(e, HudPath::LevelText);
    TileText = ComponentAt<Text>(e, HudPath::TileText);
    TimeText = ComponentAt<Text>(e, HudPath::TimeText);
    BestText = ComponentAt<Text>(e, HudPath::BestText);
    MessText = ComponentAt<Text>(e, HudPath::MessText);
    MessBack = scene.Find(HudPath::MessBack);
    for (Text* t : {LevelText, TileText, TimeText, BestText, MessText}) SetLabel(t, "");
    HintButton = ComponentAt<Button>(e, HudPath::PbHint);
    ReshuffleButton = ComponentAt<Button>(e, HudPath::PbReshuffle);
    HintText = ComponentAt<Text>(e, HudPath::PbHintText);
    ReshuffleText = ComponentAt<Text>(e, HudPath::PbReshuffleText);
    SetLabel(HintText, "");
    SetLabel(ReshuffleText, "");
    // The side values say nothing of what they count: tiles left with the
    // pairs that can go now, and the best of the level.
    TileCaption = ComponentAt<Text>(e, HudPath::TileCaption);
    BestCaption = ComponentAt<Text>(e, HudPath::BestCaption);
    const bool zh = AdStatus::LangZhFlag;
    SetLabel(TileCaption, zh ? "剩余 (可消)" : "tiles (pairs)");
    SetLabel(BestCaption, zh ? "最佳" : "best");
    // Tall screens: clear of the notch at the top and of the home bar below.
    if (RateWH < 0.51f) {
        GameObject* canvas = scene.Find(HudPath::Canvas);
        // The shifts are given for a screen 2436 high and scale with the real height: 102 up there
        // becomes 51 on a screen 1218 high. They are added to the present offsets, so a second run
        // on the same objects would move them twice.
        const float h = e.screenSize.y;
        if (canvas)
            for (GameObject* child : canvas->children()) {
                auto* rect = child->GetComponent<RectTransform>();
                if (!rect) continue;
                // What sits on the bottom edge goes up with the bottom bar;
                // moved down it would leave the screen.
                if (child->name() == "BottomObjects" || rect->anchor.y == 0.0f)
                    rect->offset.y += h / 2436.0f * 102.0f;
                else
                    rect->offset.y -= h / 2436.0f * 104.0f;
            }
    }
}

void PlayScript::InitFinalPanel() {
    Scene& scene = engine().scene();
    // The last level has nothing after it and ends on the plain panel: with 10 levels, selLevel 8
    // still offers the next one and 9 does not. The texts below are bound to the same choice, so
    // ShowFinalPanel need not decide again.
    const bool hasNext = SelChallenge >= 1 && SelLevel < LevelCount() - 1;
    GameObject* plain = scene.Find(HudPath::FinalPanel);
    GameObject* withNext = scene.Find(HudPath::Final9Panel);
    SetShown(plain, false);
    SetShown(withNext, false);
    FinalPanelObject = hasNext ? withNext : plain;
    FinalTimeText = ComponentAt<Text>(engine(), hasNext ? HudPath::Final9TimeText : HudPath::FinalTimeText);
    SetLabel(FinalTimeText, "");
    NewBestText = ComponentAt<Text>(engine(), hasNext ? HudPath::Final9NewBest : HudPath::FinalNewBest);
    SetLabel(NewBestText, AdStatus::LangZhFlag ? "新纪录！" : "New best!");
    if (NewBestText) SetShown(NewBestText->gameObject(), false);
}

void PlayScript::InitGameOverPanel() {
    GameObject* over = engine().scene().Find(HudPath::OverPanel);
    SetShown(over, false);
    // Kept from here on: the panel is shown later by this reference rather
    // than by a second lookup of a hidden object.
    if (SelChallenge >= 1) OverPanelObject = over;
}

// ---------------------------------------------------------------- refresh

void PlayScript::ShowUI() {
    SetLabel(LevelText, LevelName);
    // 40 tiles left with 6 pairs open reads "40(6)".
    SetLabel(TileText, std::to_string(PlayStatus::CardAmount) + "(" + std::to_string(PlayStatus::enPairAmounmt) + ")");
    SetLabel(BestText, BestFormatted);
    if (BestCaption) SetShown(BestCaption->gameObject(), !BestFormatted.empty());  // no best yet, no caption
    SetLabel(MessText, PlayStatus::MessTextString);
    // The message line lies over the board's edge: there only while it says
    // something.
    const bool message = !PlayStatus::MessTextString.empty();
    if (MessText) SetShown(MessText->gameObject(), message);
    SetShown(MessBack, message);
    SetLabel(HintText, std::to_string(PlayStatus::HintCount));
    SetLabel(ReshuffleText, std::to_string(PlayStatus::ReshuffleCount));
    // Only a count of exactly zero disables the button, the same test OnButtonHint and
    // OnButtonReshuffle make before they message the board.
    if (HintButton) HintButton->interactable = PlayStatus::HintCount != 0;
    if (ReshuffleButton) ReshuffleButton->interactable = PlayStatus::ReshuffleCount != 0;
    // Challenges show the score where other games show the clock; FinalTimeFormatted is refreshed
    // only in the clock's branch.
    if (SelChallenge >= 1) {
        SetLabel(TimeText, std::to_string(PlayStatus::CurrentScore));
    } else {
        FinalTimeFormatted = FormatClock(CurrentRunTime);
        SetLabel(TimeText, FinalTimeFormatted);
    }
}

// The elapsed argument is ignored: the bar is worked out anew from CurrentRunTime, so no error
// builds up over the frames. With a limit of 120 and 90 run, 30 remain and the bar's x scale is
// 0.25. Past the limit it stays at 0, and a limit of 0 gives 0 instead of a division by zero.
void PlayScript::UpdateShowBar(float) {
    if (!ProgressShowBarObj) return;
    const float limit = PlayStatus::DefMaxRunTime;
    const float remaining = std::max(limit - CurrentRunTime, 0.0f);
    ProgressShowBarObj->localScale.x = limit > 0 ? remaining / limit : 0.0f;
}

void PlayScript::ChallengeShowBarInit() {
    ShowBarObj = ProgressShowBarObj ? ProgressShowBarObj->GetComponent<ProgressShowBar>() : nullptr;
    if (!ShowBarObj) return;
    ShowBarObj->StatsFlag = 1;
    ShowBarObj->DefMaxTime = 30;
}

// ---------------------------------------------------------------- end of a game

void PlayScript::CreateExpFinal() {
    Engine& e = engine();
    // The explosion prefab belongs to the effects; without it there is none.
    if (!e.resources.FindPrefab(ResourcePath::FinalExplosion)) return;
    SeledExpFinal = e.Instantiate(ResourcePath::FinalExplosion, Vec3(0, 0, -1), Quat(1, 0, 0, 0));
    // The delayed Destroy ends the effect without further calls. SeledExpFinal is not cleared
    // here, so a set pointer does not prove the object still exists.
    if (SeledExpFinal) e.Destroy(SeledExpFinal, 5.0f);
}

// Relies on InitFinalPanel having chosen the panel and its texts. NewBestFlag is read once here,
// so it must be settled before the call. The result follows ShowUI's rule: score in challenges,
// clock otherwise.
void PlayScript::ShowFinalPanel() {
    SetShown(FinalPanelObject, true);
    SetLabel(FinalTimeText,
             SelChallenge >= 1 ? std::to_string(PlayStatus::CurrentScore) : FormatClock(CurrentRunTime));
    if (NewBestText) SetShown(NewBestText->gameObject(), NewBestFlag);
    SendToEffects(Msg::CreateFinalTime);
}

// InitGameOverPanel keeps the panel only for challenges, so in other games this neither shows
// anything nor messages the effects.
void PlayScript::ShowGameOverPanel() {
    if (SelChallenge < 1 || !OverPanelObject) return;
    OverPanelObject->SetActive(true);
    SendToEffects(Msg::CreateGameOver);
}

// ---------------------------------------------------------------- buttons

void PlayScript::OnButtonHint() {
    // A cleared board whose win is not seen yet takes no hint either.
    if (GameOverType != OverNone || KeyBusyTime > 0 || !PlayStatus::ReadyRunFlag || PlayStatus::FinalFlag) return;
    // Both buttons test and set this one timer, so a hint also holds back a reshuffle until it
    // runs out. It is set even when the count is zero and nothing is sent.
    KeyBusyTime = 0.5f;
    // The count is only tested here; this handler does not lower it.
    if (PlayStatus::HintCount != 0) SendToBoard(Msg::SetHint, 0);
}

// Keeps the same guards as OnButtonHint: the game not over, the shared timer run out, the board
// ready and not yet cleared. A condition added to one handler most likely belongs in the other.
void PlayScript::OnButtonReshuffle() {
    if (GameOverType != OverNone || KeyBusyTime > 0 || !PlayStatus::ReadyRunFlag || PlayStatus::FinalFlag) return;
    KeyBusyTime = 0.5f;
    if (PlayStatus::ReshuffleCount != 0) SendToBoard(Msg::SetReshuffle, 0);
}

}  // namespace twinpath
