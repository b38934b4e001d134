#include "menus/MenuScript.h"

#include <initializer_list>

#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "state/TopTenTable.h"

namespace twinpath {

namespace {

constexpr int StyleCount = 5;

void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

void MenuScript::Start() {
    LangZhFlag = AdStatus::LangZhFlag;
    AdStatus::BannerViewReloadFlag = true;
    RecordTime.fill(0.0f);
    ReadSetting();
    InitMenuPanel();
    SetFlag = false;
    MainPage = DefMainPage;
    RunTime = -1.0f;
    ReturnMainTime = -1.0f;
    backgroundListener_ = engine().AddBackgroundListener([this](bool background) {
        if (background) WriteSetting();
    });
}

void MenuScript::OnDestroy() {
    if (backgroundListener_) engine().RemoveBackgroundListener(backgroundListener_);
    backgroundListener_ = 0;
    WriteSetting();
}

void MenuScript::Update() {
    const float elapsed = engine().time.deltaTime;
    const InputState& input = engine().input;

    KeyBusyTime.TickFromZero(elapsed);
    if (ReturnMainTime.Tick(elapsed)) ShowSubDialog(0);
    if (RunTime.Tick(elapsed)) {
        WriteSetting();
        engine().LoadScene(SelectionState::SelChallenge != 0 ? SceneName::Level : SceneName::MainGame);
    }

    const bool escape = input.GetKeyDown("Escape");
    const bool press = input.GetMouseButtonDown(0);
    if (PageKeys()) return;
    // The help picture and the records panel close on any tap, press or
    // Escape once the lock-out is over.
    if ((MainPage == DefHelpPage || MainPage == DefRecordPage) && KeyBusyTime <= 0.0f &&
        (CheckTapScreenMenu() || press || escape)) {
        if (MainPage == DefHelpPage)
            Show(HelpDialogObject, false);
        else
            RecordsPanelRequest::Status = -1;
        MainPage = DefMainPage;
        KeyBusyTime = 0.7f;
        return;
    }
    // Back on a sub-menu closes it, as its timeout would, unless a choice
    // there already leaves for the game. The lock-out keeps the same press
    // from quitting on the main page.
    const bool subPage = MainPage == DefSubPage || MainPage == DefSubChallPage;
    if (subPage && escape && KeyBusyTime <= 0.0f && !RunTime.Running()) {
        ReturnMainTime = -1.0f;
        ShowSubDialog(0);
        KeyBusyTime = 0.7f;
        return;
    }
    // A press anywhere on a sub-menu closes it half a second later, unless a
    // choice there starts the scene change first. Only the sub-menus: on the
    // help page this would return to the main page with the help still up.
    // A quick click presses and releases within one frame: the button that
    // opened the sub-menu fired on that release, and the same press must
    // not close it again.
    const bool pressOnPage = press && pageOpenedFrame_ != engine().time.frameCount;
    if ((MainPage == DefSubPage || MainPage == DefSubChallPage) && pressOnPage &&
        (ReturnMainTime <= 0.0f || ReturnMainTime > 0.5f))
        ReturnMainTime = 0.5f;
    if (MainPage == DefMainPage && KeyBusyTime <= 0.0f && escape) {
        // Quitting is a way out of the menu too: keep a changed setting.
        WriteSetting();
        engine().Quit();
    }
}

// ---- handlers ----

void MenuScript::OnButtonRelex() {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.5f;
    AdStatus::InterstitialReloadFlag = true;
    SelectionState::SelModern = false;
    SelectionState::SelChallenge = 2;
    SelectionState::SelChallDiff = 0;
    RunTime = 0.3f;
}

void MenuScript::OnButtonChallenge() {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.5f;
    MainPage = DefSubChallPage;
    pageOpenedFrame_ = engine().time.frameCount;
    SelectionState::SelChallDiff = -1;
    AdStatus::InterstitialReloadFlag = true;
    ShowSubDialog(9);
    ReturnMainTime = 10.0f;
    // Children of the page kept from the scene start, not a fresh lookup
    // by path: an engine that skips hidden objects would find nothing.
    SubButtonObject.fill(nullptr);
    if (SubChallDialogObject) {
        SubButtonObject[0] = SubChallDialogObject->Find("PbLevel0");
        SubButtonObject[1] = SubChallDialogObject->Find("PbLevel1");
        SubButtonSelect = SubChallDialogObject->Find("PbSel");
    }
    const int count = engine().store.GetInt(StoreKeys::RecordAllCount);
    engine().log.Write("RecordAllCount " + std::to_string(count));
    SetChallDifftatus();
}

void MenuScript::OnButtonChallengeDiff(int challDiff) {
    if (!Ready(DefSubChallPage)) return;
    KeyBusyTime = 0.5f;
    SelectionState::SelModern = false;
    SelectionState::SelChallenge = 1;
    SelectionState::SelChallDiff = challDiff;
    SetChallDifftatus();
    RunTime = 0.3f;
}

void MenuScript::OnButtonModern(bool modern) {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.5f;
    pageOpenedFrame_ = engine().time.frameCount;
    SelectionState::SelModern = modern;
    SelectionState::SelChallenge = 0;
    MainPage = DefSubPage;
    ReturnMainTime = 10.0f;
    AdStatus::InterstitialReloadFlag = true;
    SubButtonObject.fill(nullptr);
    GameObject* page = modern ? Sub3DialogObject : Sub4DialogObject;
    ShowSubDialog(modern ? 1 : 2);
    if (page) {
        SubButtonObject[0] = page->Find("PbEasy");
        SubButtonObject[1] = page->Find("PbMedium");
        SubButtonObject[2] = page->Find("PbHard");
        if (!modern) SubButtonObject[3] = page->Find("PbExpert");
        SubButtonSelect = page->Find("PbSel");
    }
    SelectionState::SelLevel = -1;
    SetLevelStatus();
}

void MenuScript::OnButtonLevel(int difficulty) {
    if (!Ready(DefSubPage)) return;
    KeyBusyTime = 5.5f;
    SelectionState::SelLevel = difficulty;
    SetLevelStatus();
    RunTime = 0.3f;
}

void MenuScript::OnButtonSound(bool on) {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.5f;
    SelectionState::SelSound = on;
    SetFlag = true;
    SetSoundStatus();
}

void MenuScript::OnButtonSolvable(bool on) {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.5f;
    SolvableDeals = on;
    // The board reads it when a game starts, from any way into a game.
    engine().store.Commit(StoreChange("the solvable deals setting")
                              .Set(StoreKeys::SelSolvable, StoreKeys::SelSolvableValue(on)));
    SetSolvableStatus();
}

void MenuScript::OnButtonFruitStyle(int style) {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.3f;
    SelectionState::SelStyle = style;
    SetFlag = true;
    SetStyleStatus();
}

void MenuScript::OnButtonHelp() {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.3f;
    MainPage = DefHelpPage;
    ShowHelpPage(false);
    Show(HelpDialogObject, true);
}

void MenuScript::ShowHelpPage(bool keys) {
    if (keys == HelpKeysPage) return;
    HelpKeysPage = keys;
    if (keys)
        ChangeSprite(HelpDialogObject, LangZhFlag ? "Menu/help_keys_zh" : "Menu/help_keys");
    else
        ChangeSprite(HelpDialogObject, LangZhFlag ? "Menu/help_zh" : "Menu/help");
}

bool MenuScript::PageKeys() {
    if (MainPage != DefHelpPage && MainPage != DefRecordPage) return false;
    // These pages have no buttons of their own: the keys are theirs.
    engine().uiFocus.HoldKeys();
    if (KeyBusyTime > 0.0f) return false;
    const InputState& input = engine().input;
    auto any = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (input.GetKeyDown(k)) return true;
        return false;
    };
    const bool forward = any({"Return", "Space", "Right", "Down", "Tab"});
    const bool backward = any({"Left", "Up", "Shift+Tab"});
    // The help's second page, the keys, comes after the rules.
    if (MainPage == DefHelpPage && !HelpKeysPage && forward) {
        ShowHelpPage(true);
        KeyBusyTime = 0.2f;
        return true;
    }
    if (MainPage == DefHelpPage && HelpKeysPage && backward) {
        ShowHelpPage(false);
        KeyBusyTime = 0.2f;
        return true;
    }
    if (!forward && !(MainPage == DefRecordPage && backward)) return false;
    if (MainPage == DefHelpPage)
        Show(HelpDialogObject, false);
    else
        RecordsPanelRequest::Status = -1;
    MainPage = DefMainPage;
    KeyBusyTime = 0.7f;
    return true;
}

void MenuScript::OnButtonRecords() {
    if (!Ready(DefMainPage)) return;
    KeyBusyTime = 0.3f;
    MainPage = DefRecordPage;
    RecordsPanelRequest::Status = 1;
}

// ---- settings and records ----

void MenuScript::ReadSetting() {
    KeyValueStore& store = engine().store;
    SelectionState::SelSound = StoreKeys::ReadSelSound(store);
    const int style = store.GetInt(StoreKeys::SelStyle);
    // The style indexes the face tables: a damaged value must not reach them.
    if (style < 0 || style >= StyleCount) {
        engine().log.Warn("Stored SelStyle " + std::to_string(style) + " is out of range; using style 0");
        SelectionState::SelStyle = 0;
    } else {
        SelectionState::SelStyle = style;
    }
}

void MenuScript::WriteSetting() {
    if (!SetFlag) return;
    // Sound and style in one change: the store never holds one without the other.
    engine().store.Commit(StoreChange("the sound and style settings")
                              .Set(StoreKeys::SelSound, StoreKeys::SelSoundValue(SelectionState::SelSound))
                              .Set(StoreKeys::SelStyle, SelectionState::SelStyle));
    SetFlag = false;
}

void MenuScript::ReadRecord(int rel) {
    const auto times = TopTenTable::ReadTimes(engine().store, rel);
    for (int i = 0; i < TopTenTable::Size; ++i) RecordTime[i] = times[i];
}

bool MenuScript::WriteRecord(int rel, float val) {
    // The table is taken from the store, so a working copy of another
    // difficulty can never be written under this one's keys.
    const bool entered = TopTenTable::Place(engine().store, rel, val) >= 0;
    if (entered) {
        const std::string date = TopTenTable::DateText(engine().Now());
        engine().store.Commit(StoreChange("a time of the records table").Then([rel, val, date](StoreView& v) {
            TopTenTable::Insert(v, rel, val, date);
        }));
    }
    ReadRecord(rel);
    return entered;
}

int MenuScript::ReadAdCount() {
    const int count = engine().store.GetInt(StoreKeys::AdCount);
    if (count <= 0)
        engine().store.Commit(StoreChange(StoreKeys::AdCount).Then([](StoreView& v) {
            if (v.GetInt(StoreKeys::AdCount) <= 0) v.SetInt(StoreKeys::AdCount, 1);
        }));
    return count;
}

// ---- pages and markers ----

void MenuScript::InitMenuPanel() {
    Scene& scene = engine().scene();
    MainDialogObject = scene.Find(MenuPath::MainMenu);
    MainPage = DefMainPage;
    Show(MainDialogObject, true);
    Sub3DialogObject = scene.Find(MenuPath::SubMenu3);
    Sub4DialogObject = scene.Find(MenuPath::SubMenu4);
    SubChallDialogObject = scene.Find(MenuPath::SubChallMenu);
    Show(Sub3DialogObject, false);
    Show(Sub4DialogObject, false);
    Show(SubChallDialogObject, false);
    HelpDialogObject = scene.Find(MenuPath::HelpObject);
    if (LangZhFlag) ChangeSprite(HelpDialogObject, "Menu/help_zh");
    Show(HelpDialogObject, false);
    PbSoundOnObject = scene.Find(MenuPath::PbSoundOn);
    PbSoundOffObject = scene.Find(MenuPath::PbSoundOff);
    PbSolvableOnObject = scene.Find(MenuPath::PbSolvableOn);
    PbSolvableOffObject = scene.Find(MenuPath::PbSolvableOff);
    SolvableDeals = StoreKeys::ReadSelSolvable(engine().store);
    for (int i = 0; i < StyleCount; ++i) PbStyleObject[i] = scene.Find(MenuPath::PbStyle + std::to_string(i));
    if (!MainDialogObject || !Sub3DialogObject || !Sub4DialogObject || !SubChallDialogObject || !HelpDialogObject)
        engine().log.Warn("Menu: a page of the menu scene is missing");
    SetSoundStatus();
    SetSolvableStatus();
    SetStyleStatus();
    ShowSubDialog(0);
}

void MenuScript::ShowSubDialog(int rei) {
    const bool chall = rei == 9, sub4 = rei == 2, sub3 = rei == 1;
    const bool main = !chall && !sub4 && !sub3;
    Show(MainDialogObject, main);
    Show(Sub3DialogObject, sub3);
    Show(Sub4DialogObject, sub4);
    Show(SubChallDialogObject, chall);
    if (main) MainPage = DefMainPage;
}

void MenuScript::SetSoundStatus() {
    Show(PbSoundOnObject, SelectionState::SelSound);
    Show(PbSoundOffObject, !SelectionState::SelSound);
}

void MenuScript::SetSolvableStatus() {
    Show(PbSolvableOnObject, SolvableDeals);
    Show(PbSolvableOffObject, !SolvableDeals);
}

void MenuScript::SetStyleStatus() {
    const int style = SelectionState::SelStyle;
    if (style < 0 || style >= StyleCount) return;
    for (int i = 0; i < StyleCount; ++i) Show(PbStyleObject[i], i == style);
}

void MenuScript::SetChallDifftatus() { ShowSelectAt(SelectionState::SelChallDiff, 2); }

void MenuScript::SetLevelStatus() { ShowSelectAt(SelectionState::SelLevel, 4); }

void MenuScript::ShowSelectAt(int index, int count) {
    if (!SubButtonSelect) return;
    GameObject* target = index >= 0 && index < count ? SubButtonObject[index] : nullptr;
    if (!target) {
        SubButtonSelect->SetActive(false);
        return;
    }
    SubButtonSelect->SetActive(true);
    auto* marker = SubButtonSelect->GetComponent<RectTransform>();
    auto* button = target->GetComponent<RectTransform>();
    if (marker && button && SubButtonSelect->parent() == target->parent()) {
        // UI elements are placed by their rect, not by the transform.
        marker->anchor = button->anchor;
        marker->offset = button->offset;
    } else {
        SubButtonSelect->SetPosition(target->position());
    }
}

void MenuScript::ChangeSprite(GameObject* gobj, const std::string& str) {
    if (!gobj) return;
    auto* image = gobj->GetComponent<Image>();
    if (!image) return;
    if (auto sprite = engine().resources.Load<Sprite>(str)) image->sprite = sprite;
}

bool MenuScript::CheckTapScreenMenu() const {
    for (const Touch& t : engine().input.touches)
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace twinpath
