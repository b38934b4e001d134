// The main menu through its scene: pages, handlers with their page checks
// and lock-outs, timers, Escape, the stored settings and the top-ten table.

#include <ctime>
#include <functional>

#include "menus/MenuScript.h"
#include "menus/RankRecord.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/Need.h"
#include "tests/support/LocalDay.h"

namespace twinpath {
namespace {

using S = SelectionState;

class MenuScriptTest : public MenuTestRig {
protected:
    // Can be called again within a test. The store keeps its values across calls, which is how the
    // tests check that settings are read back, and menu then points at the newly loaded scene's
    // script.
    MenuScript& OpenMenu() {
        Open(SceneName::Menu);
        menu = Obj("MenuScript")->GetComponent<MenuScript>();
        return *menu;
    }
    // The object that is visible only while style s is the chosen one. The card below is what the
    // player presses to choose it.
    std::string Style(int s) { return MenuPath::PbStyle + std::to_string(s); }
    std::string Card(int s) { return MenuPath::PbFruitStyle + std::to_string(s); }
    MenuScript* menu = nullptr;
};

TEST_F(MenuScriptTest, FreshStoreStartsWithSoundOnStyleZeroAndTheMainPage) {
    OpenMenu();
    EXPECT_TRUE(S::SelSound);
    EXPECT_EQ(S::SelStyle, 0);
    EXPECT_TRUE(AdStatus::BannerViewReloadFlag);
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    EXPECT_TRUE(Shown(MenuPath::MainMenu));
    for (const char* page : {MenuPath::SubMenu3, MenuPath::SubMenu4, MenuPath::SubChallMenu, MenuPath::HelpObject})
        EXPECT_FALSE(Shown(page)) << page;
    EXPECT_TRUE(Shown(MenuPath::PbSoundOn));
    EXPECT_FALSE(Shown(MenuPath::PbSoundOff));
    for (int s = 0; s < 5; ++s) EXPECT_EQ(Shown(Style(s)), s == 0) << s;
}

TEST_F(MenuScriptTest, StoredSettingsAreReadAndDamagedStyleFallsBack) {
    struct Case {
        int storedSound, storedStyle;
        bool sound;
        int style;
    } cases[] = {{1, 3, false, 3}, {2, 4, true, 4}, {0, 0, true, 0}, {7, 5, true, 0}, {1, -2, false, 0}, {2, 1 << 30, true, 0}};
    // Only a stored 1 turns the sound off; 0, 2 and 7 all leave it on. Styles run from 0 to 4, so
    // 5, -2 and 1 << 30 fall back to 0.
    for (const Case& c : cases) {
        store.SetInt(StoreKeys::SelSound, c.storedSound);
        store.SetInt(StoreKeys::SelStyle, c.storedStyle);
        OpenMenu();
        EXPECT_EQ(S::SelSound, c.sound) << c.storedSound;
        EXPECT_EQ(S::SelStyle, c.style) << c.storedStyle;
        EXPECT_TRUE(Shown(Style(c.style))) << c.storedStyle;
    }
    EXPECT_TRUE(log.Contains("Stored SelStyle 5 is out of range"));
}

TEST_F(MenuScriptTest, RelaxLeavesForThePickerAfterThreeTenths) {
    OpenMenu();
    // Both start with values that relax mode does not use, so the checks below show that the press
    // resets them.
    S::SelModern = true;
    S::SelChallDiff = 1;
    ASSERT_TRUE(Tap(MenuPath::PbRelex));
    EXPECT_EQ(S::SelChallenge, 2);
    EXPECT_EQ(S::SelChallDiff, 0);
    EXPECT_FALSE(S::SelModern);
    EXPECT_TRUE(AdStatus::InterstitialReloadFlag);
    // With the tap's own frames this is about 0.28 s, just short of the 0.3 s wait. The next 0.1 s
    // goes past it.
    Run(0.25f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    Run(0.1f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);
}

TEST_F(MenuScriptTest, DifficultySubMenusWithAndWithoutTheModernOption) {
    struct Case {
        const char* button;
        const char* page;
        const char* other;
        bool modern;
        const char* choice;
        int level;
    } cases[] = {{MenuPath::PbModern, MenuPath::SubMenu3, MenuPath::SubMenu4, true, "/PbHard", 2},
                 {MenuPath::PbClassic, MenuPath::SubMenu4, MenuPath::SubMenu3, false, "/PbExpert", 3}};
    for (const Case& c : cases) {
        OpenMenu();
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(menu->MainPage, MenuScript::DefSubPage);
        EXPECT_EQ(S::SelChallenge, 0);
        EXPECT_EQ(S::SelModern, c.modern);
        // -1 stands for no choice yet. The selection marker stays hidden for as long.
        EXPECT_EQ(S::SelLevel, -1);
        EXPECT_TRUE(AdStatus::InterstitialReloadFlag);
        EXPECT_TRUE(Shown(c.page));
        EXPECT_FALSE(Shown(c.other));
        EXPECT_FALSE(Shown(MenuPath::MainMenu));
        const std::string sel = std::string(c.page) + "/PbSel";
        EXPECT_FALSE(Shown(sel));
        // Asks whether the button exists, not whether it is shown: the modern page has no PbExpert
        // at all.
        EXPECT_EQ(Obj(c.page)->Find("PbExpert") != nullptr, !c.modern);

        Run(0.5f);  // the mode button's lock-out
        ASSERT_TRUE(Tap(std::string(c.page) + c.choice));
        EXPECT_EQ(S::SelLevel, c.level);
        ASSERT_TRUE(Shown(sel));
        // The marker sits on the chosen button.
        EXPECT_EQ(Need<RectTransform>(Obj(sel)).ScreenRect().center(),
                  Need<RectTransform>(Obj(std::string(c.page) + c.choice)).ScreenRect().center());
        Run(0.35f);
        EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    }
}

TEST_F(MenuScriptTest, ChallengeSubMenuLogsTheWinCountAndLeavesForThePicker) {
    // The count is only logged here; it decides nothing in this test.
    store.SetInt(StoreKeys::RecordAllCount, 17);
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbChallenge));
    EXPECT_TRUE(log.Contains("RecordAllCount 17"));
    EXPECT_EQ(menu->MainPage, MenuScript::DefSubChallPage);
    EXPECT_EQ(S::SelChallDiff, -1);
    EXPECT_TRUE(Shown(MenuPath::SubChallMenu));
    EXPECT_FALSE(Shown(std::string(MenuPath::SubChallMenu) + "/PbSel"));
    Run(0.5f);
    ASSERT_TRUE(Tap(std::string(MenuPath::SubChallMenu) + "/PbLevel1"));
    EXPECT_EQ(S::SelChallenge, 1);
    EXPECT_EQ(S::SelChallDiff, 1);
    EXPECT_FALSE(S::SelModern);
    EXPECT_TRUE(Shown(std::string(MenuPath::SubChallMenu) + "/PbSel"));
    Run(0.35f);
    // A challenge choice goes on to the level picker, while a difficulty choice starts the game
    // directly.
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);
}

// Each handler called off its page changes nothing at all.
TEST_F(MenuScriptTest, HandlersOffTheirPageDoNothing) {
    using Call = std::function<void(MenuScript&)>;
    struct Case {
        const char* what;
        const char* openPage;  // button that opens the page the call is made on; null: main page
        Call call;
    } cases[] = {
        {"level on the main page", nullptr, [](MenuScript& m) { m.OnButtonLevel(1); }},
        {"challenge diff on the main page", nullptr, [](MenuScript& m) { m.OnButtonChallengeDiff(1); }},
        {"challenge diff on the difficulty page", MenuPath::PbClassic, [](MenuScript& m) { m.OnButtonChallengeDiff(1); }},
        {"level on the challenge page", MenuPath::PbChallenge, [](MenuScript& m) { m.OnButtonLevel(2); }},
        {"relax on a sub-menu", MenuPath::PbChallenge, [](MenuScript& m) { m.OnButtonRelex(); }},
        {"sound on a sub-menu", MenuPath::PbModern, [](MenuScript& m) { m.OnButtonSound(false); }},
        {"style on a sub-menu", MenuPath::PbModern, [](MenuScript& m) { m.OnButtonFruitStyle(3); }},
        {"help on a sub-menu", MenuPath::PbChallenge, [](MenuScript& m) { m.OnButtonHelp(); }},
        {"records on the help page", MenuPath::PbHelp, [](MenuScript& m) { m.OnButtonRecords(); }},
        {"modern on the help page", MenuPath::PbHelp, [](MenuScript& m) { m.OnButtonModern(true); }},
    };
    for (const Case& c : cases) {
        // Opening a page changes the static selection, so each case starts from a clean one and
        // not from what the case before left behind.
        ResetCrossSceneState();
        OpenMenu();
        if (c.openPage) {
            ASSERT_TRUE(Tap(c.openPage));
        }
        // With the lock-outs over, only the page check is left to refuse the call. Without this
        // wait the test could pass for the wrong reason.
        Run(0.6f);  // past every lock-out
        const int page = menu->MainPage;
        const int chall = S::SelChallenge, diff = S::SelChallDiff, level = S::SelLevel, style = S::SelStyle;
        const bool sound = S::SelSound;
        c.call(*menu);
        EXPECT_EQ(menu->MainPage, page) << c.what;
        // -1 means that no timed departure is running.
        EXPECT_EQ(menu->RunTime, -1.0f) << c.what;
        EXPECT_FALSE(menu->SetFlag) << c.what;
        // The lock-out counts down and may end below zero, so anything not positive means the call
        // started none.
        EXPECT_LE(menu->KeyBusyTime, 0.0f) << c.what;
        EXPECT_EQ(RecordsPanelRequest::Status, 0) << c.what;
        // Compares the live static values with the copies taken just before the call.
        EXPECT_EQ(std::tie(S::SelChallenge, S::SelChallDiff, S::SelLevel, S::SelStyle, S::SelSound),
                  std::tie(chall, diff, level, style, sound))
            << c.what;
    }
}

TEST_F(MenuScriptTest, SecondPressInsideTheLockOutIsIgnored) {
    OpenMenu();
    // Sound: 0.5 s.
    ASSERT_TRUE(Tap(MenuPath::PbSoundOn));
    // The visible button shows the current state, so pressing PbSoundOn switches the sound off and
    // puts PbSoundOff in its place.
    EXPECT_FALSE(S::SelSound);
    EXPECT_TRUE(Shown(MenuPath::PbSoundOff));
    EXPECT_FALSE(Shown(MenuPath::PbSoundOn));
    Run(0.3f);
    // Released about 0.33 s after the first press, so it is refused. The third comes at about 0.57
    // s and is taken, which also shows that a refused press does not restart the 0.5 s.
    ASSERT_TRUE(Tap(MenuPath::PbSoundOff));
    EXPECT_FALSE(S::SelSound);
    Run(0.2f);
    ASSERT_TRUE(Tap(MenuPath::PbSoundOff));
    EXPECT_TRUE(S::SelSound);

    // Style: 0.3 s, and every accepted press starts it again.
    Run(0.6f);
    ASSERT_TRUE(Tap(Card(2)));
    EXPECT_EQ(S::SelStyle, 2);
    ASSERT_TRUE(Tap(Card(4)));
    EXPECT_EQ(S::SelStyle, 2);
    Run(0.3f);
    ASSERT_TRUE(Tap(Card(4)));
    EXPECT_EQ(S::SelStyle, 4);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(Shown(Style(s)), s == 4) << s;

    // A difficulty choice locks for 5.5 s: a second choice cannot change it.
    Run(0.3f);
    ASSERT_TRUE(Tap(MenuPath::PbClassic));
    Run(0.5f);
    // Both calls are made with no frame between them, so the page is still the same and only the
    // lock-out can refuse the second.
    menu->OnButtonLevel(1);
    menu->OnButtonLevel(3);
    EXPECT_EQ(S::SelLevel, 1);
}

TEST_F(MenuScriptTest, UntouchedSubMenuReturnsAfterTenSeconds) {
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbChallenge));
    // Just short of the ten seconds; the 0.3 s that follow go past them.
    Run(9.8f);
    EXPECT_EQ(menu->MainPage, MenuScript::DefSubChallPage);
    Run(0.3f);
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    EXPECT_TRUE(Shown(MenuPath::MainMenu));
    EXPECT_FALSE(Shown(MenuPath::SubChallMenu));
    EXPECT_EQ(S::SelChallDiff, -1);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

TEST_F(MenuScriptTest, PressOnEmptySpaceOfASubMenuReturnsHalfASecondLater) {
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbModern));
    Run(1.0f);
    TapAt(Vec2(10, 10));  // outside the panel
    // About 0.43 s after the press, the tap's own frames included, so the page is still open.
    // Another 0.15 s passes the half second.
    Run(0.4f);
    EXPECT_EQ(menu->MainPage, MenuScript::DefSubPage);
    Run(0.15f);
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    EXPECT_FALSE(Shown(MenuPath::SubMenu3));
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

TEST_F(MenuScriptTest, AQuickClickOpensASubMenuThatStaysOpen) {
    // Press and release inside one frame, as a fast mouse click on a slow
    // frame arrives: the button fires, and that same press is not a press
    // on the page it opened.
    OpenMenu();
    for (const char* button : {MenuPath::PbModern, MenuPath::PbChallenge}) {
        SCOPED_TRACE(button);
        const Vec2 p = Need<RectTransform>(Obj(button)).ScreenRect().center();
        feeder.PointerMove(p);
        // Down and up are both fed before the one Step, unlike Tap, which runs a frame between
        // them.
        feeder.PointerDown(p);
        feeder.PointerUp(p);
        Step();
        // Twice the half second after which a press on empty space returns. Had the opening press
        // counted as one, the main page would be back by now.
        Run(1.0f);
        EXPECT_NE(menu->MainPage, MenuScript::DefMainPage);
        Run(10.0f);  // untouched, it still returns by itself
        EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    }
}

TEST_F(MenuScriptTest, HelpShowsThePictureOfThePlayersLanguage) {
    for (bool zh : {false, true}) {
        AdStatus::LangZhFlag = zh;
        OpenMenu();
        ASSERT_TRUE(Tap(MenuPath::PbHelp));
        EXPECT_EQ(menu->MainPage, MenuScript::DefHelpPage);
        EXPECT_TRUE(Shown(MenuPath::HelpObject));
        // Unlike the sub-menus, the help lies over the main menu and does not replace it.
        EXPECT_TRUE(Shown(MenuPath::MainMenu));
        auto sprite = Need<Image>(Obj(MenuPath::HelpObject)).sprite;
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->path, zh ? "Menu/help_zh" : "Menu/help");
    }
}

TEST_F(MenuScriptTest, EscapeClosesTheHelpAndQuitsOnlyFromTheMainPage) {
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbHelp));
    // Waits out the help's own lock-out, so that Escape is accepted.
    Run(0.3f);
    Key("Escape");
    EXPECT_FALSE(Shown(MenuPath::HelpObject));
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    EXPECT_FALSE(engine.quitRequested());
    // Closing the help started a lock-out of 0.7 s. This Escape comes about 0.52 s in and is
    // ignored, the next at about 0.73 s and quits.
    Run(0.5f);
    Key("Escape");  // still inside the 0.7 s lock-out
    EXPECT_FALSE(engine.quitRequested());
    Run(0.2f);
    Key("Escape");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuScriptTest, TapOnTheHelpClosesItWithoutPressingTheButtonUnderIt) {
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbHelp));
    Run(0.3f);
    // Tap only aims at the button's place on the screen. Whatever lies on top there receives the
    // press.
    ASSERT_TRUE(Tap(MenuPath::PbRelex));  // the help covers it
    EXPECT_FALSE(Shown(MenuPath::HelpObject));
    // Longer than the 0.3 s relax takes to leave, so a press that got through would show as
    // another scene. Relax would also have set SelChallenge to 2.
    Run(1.0f);
    EXPECT_EQ(S::SelChallenge, 0);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

// A second press inside the help's lock-out used to start the sub-menu
// return, which went back to the main page with the picture still up: taps
// no longer closed it and Escape quit the game.
TEST_F(MenuScriptTest, HelpDoesNotGetStuckAfterAQuickSecondPress) {
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbHelp));
    TapAt(Vec2(270, 480));  // inside the 0.3 s lock-out
    // Long enough for the half-second return to run out, had the early press started it.
    Run(1.0f);
    EXPECT_EQ(menu->MainPage, MenuScript::DefHelpPage);
    EXPECT_TRUE(Shown(MenuPath::HelpObject));
    TapAt(Vec2(270, 480));
    EXPECT_FALSE(Shown(MenuPath::HelpObject));
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(MenuScriptTest, SettingsAreStoredOnlyWhenChangedAndOnlyOnTheWayOut) {
    // Unchanged: leaving stores nothing.
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbRelex));
    Run(0.4f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);
    EXPECT_EQ(store.All().count(StoreKeys::SelSound), 0u);
    EXPECT_EQ(store.All().count(StoreKeys::SelStyle), 0u);

    // Changed, then waiting on the menu: still nothing; leaving stores both.
    OpenMenu();
    ASSERT_TRUE(Tap(MenuPath::PbSoundOn));
    Run(0.5f);
    ASSERT_TRUE(Tap(Card(3)));
    // Time alone must not cause a write, even with a changed setting waiting.
    Run(12.0f);
    EXPECT_EQ(store.All().count(StoreKeys::SelSound), 0u);
    ASSERT_TRUE(Tap(MenuPath::PbClassic));
    Run(0.5f);
    ASSERT_TRUE(Tap(std::string(MenuPath::SubMenu4) + "/PbEasy"));
    Run(0.4f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    // The sound is stored as 1 for off, the value that the start of the menu reads as off.
    EXPECT_EQ(store.GetInt(StoreKeys::SelSound), 1);
    EXPECT_EQ(store.GetInt(StoreKeys::SelStyle), 3);
}

TEST_F(MenuScriptTest, AChangedSettingIsStoredWhenTheMenuGoesToTheBackground) {
    // A phone or a browser may close an app in the background without a
    // word: what was chosen is stored on the way there, once.
    OpenMenu();
    // A first trip to the background with nothing changed, to show that going there does not write
    // by itself.
    engine.NotifyBackground(true);
    engine.NotifyBackground(false);
    EXPECT_EQ(store.All().count(StoreKeys::SelStyle), 0u) << "nothing changed, nothing stored";
    ASSERT_TRUE(Tap(Card(2)));
    Run(0.5f);
    engine.NotifyBackground(true);
    EXPECT_EQ(store.GetInt(StoreKeys::SelStyle), 2);
    engine.NotifyBackground(false);
    // Coming back changes neither the chosen style nor the page.
    EXPECT_EQ(S::SelStyle, 2);
    EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
}

TEST_F(MenuScriptTest, SolvableDealsToggleIsStoredAtOnceAndReadBack) {
    OpenMenu();
    // The visible button names the current state: PbSolvableOff is shown while the option is off,
    // and pressing it turns the option on.
    EXPECT_TRUE(Shown(MenuPath::PbSolvableOff));
    EXPECT_FALSE(Shown(MenuPath::PbSolvableOn));
    ASSERT_TRUE(Tap(MenuPath::PbSolvableOff));
    EXPECT_TRUE(Shown(MenuPath::PbSolvableOn));
    // Read while the menu is still open: this setting does not wait for the way out as sound and
    // style do.
    EXPECT_EQ(store.GetInt(StoreKeys::SelSolvable), 1);
    // Inside the lock-out a second press changes nothing.
    ASSERT_TRUE(Tap(MenuPath::PbSolvableOn));
    EXPECT_EQ(store.GetInt(StoreKeys::SelSolvable), 1);

    OpenMenu();
    EXPECT_TRUE(Shown(MenuPath::PbSolvableOn));
    EXPECT_FALSE(Shown(MenuPath::PbSolvableOff));
    ASSERT_TRUE(Tap(MenuPath::PbSolvableOn));
    EXPECT_EQ(store.GetInt(StoreKeys::SelSolvable), 0);
    OpenMenu();
    EXPECT_TRUE(Shown(MenuPath::PbSolvableOff));
    // The sound setting is not touched by it.
    EXPECT_EQ(store.All().count(StoreKeys::SelSound), 0u);
}

// Quitting with Escape used to skip the write of a changed setting.
TEST_F(MenuScriptTest, EscapeQuitKeepsAChangedSetting) {
    OpenMenu();
    ASSERT_TRUE(Tap(Card(1)));
    Run(0.3f);
    Key("Escape");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(store.GetInt(StoreKeys::SelStyle), 1);
    // A changed style writes the sound as well. 2 stands for on, so a stored choice differs from a
    // missing entry.
    EXPECT_EQ(store.GetInt(StoreKeys::SelSound), 2);
}

TEST_F(MenuScriptTest, RecordsButtonOpensThePanelAndAPressOrEscapeClosesIt) {
    store.SetFloat("RecordTime0_0", 75.0f);
    // 75 seconds, shown in the panel's first row as 01:15.
    store.SetString("RecordDate0_0", "2024-03-09");
    OpenMenu();
    GameObject* panel = Obj(MenuPath::RecordPanel);
    // The closed panel is hidden by a scale of zero and not by being switched off, so the test
    // looks at localScale and not at Shown.
    EXPECT_EQ(panel->localScale, Vec3(0));
    for (bool byEscape : {true, false}) {
        ASSERT_TRUE(Tap(MenuPath::PbRecords));
        Step();
        EXPECT_EQ(menu->MainPage, MenuScript::DefRecordPage);
        EXPECT_EQ(RecordsPanelRequest::Status, 2);
        EXPECT_EQ(panel->localScale, Vec3(1));
        EXPECT_EQ(Need<Text>(Obj(std::string(MenuPath::RecordPanel) + "/LevelText")).text, "Easy");
        EXPECT_EQ(Need<Text>(Obj(std::string(MenuPath::RecordPanel) + "/RecRow0/Value")).text, "01:15");
        Run(0.3f);
        if (byEscape) {
            Key("Escape");
        } else {
            ASSERT_TRUE(Tap(MenuPath::PbRelex));  // under the panel: closes it, starts nothing
        }
        Step();
        EXPECT_EQ(panel->localScale, Vec3(0));
        // The rows are switched off as well; the panel's zero scale alone would leave them active.
        EXPECT_FALSE(Shown(std::string(MenuPath::RecordPanel) + "/RecRow0"));
        EXPECT_EQ(menu->MainPage, MenuScript::DefMainPage);
        // The Escape that closes the panel must not also quit, which is what Escape does on the
        // main page.
        EXPECT_FALSE(engine.quitRequested());
        Run(1.0f);
        EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    }
}

TEST_F(MenuScriptTest, WriteRecordFillsTheTopTenTableThatReadRecordReads) {
    // Fixes the clock, so that the date written with a record is known. It is stored as year,
    // month and day.
    engine.fixedNow = LocalNoon(2027, 1, 3);
    OpenMenu();
    // Written slower time first, so the order read back shows that the table sorts the shortest
    // time to the top. Places without a record read as 0.
    EXPECT_TRUE(menu->WriteRecord(2, 90.0f));
    EXPECT_TRUE(menu->WriteRecord(2, 60.0f));
    menu->ReadRecord(2);
    EXPECT_EQ(menu->RecordTime[0], 60.0f);
    EXPECT_EQ(menu->RecordTime[1], 90.0f);
    EXPECT_EQ(menu->RecordTime[2], 0.0f);
    EXPECT_EQ(store.GetString("RecordDate2_0"), "2027-01-03");
    // A level the table does not have is refused with false.
    EXPECT_FALSE(menu->WriteRecord(7, 30.0f));
}

TEST_F(MenuScriptTest, AdCountIsSetToOneWhenNotPositive) {
    OpenMenu();
    // The first read returns the 0 it found but stores 1, so only the second read sees the 1. A
    // positive count such as 6 is returned and left alone.
    EXPECT_EQ(menu->ReadAdCount(), 0);
    EXPECT_EQ(menu->ReadAdCount(), 1);
    store.SetInt(StoreKeys::AdCount, 6);
    EXPECT_EQ(menu->ReadAdCount(), 6);
    EXPECT_EQ(store.GetInt(StoreKeys::AdCount), 6);
}

// Our Scene::Find does find hidden objects; the menu still keeps the pages
// it found at scene start and looks their buttons up below them, so it does
// not depend on that.
TEST_F(MenuScriptTest, SceneFindFindsHiddenObjects) {
    OpenMenu();
    // Makes sure that the page really is hidden, as otherwise the lookups below would prove
    // nothing.
    ASSERT_FALSE(Shown(MenuPath::SubChallMenu));
    EXPECT_NE(Obj(MenuPath::SubChallMenu), nullptr);
    EXPECT_NE(Obj(std::string(MenuPath::SubChallMenu) + "/PbLevel0"), nullptr);
}

}  // namespace
}  // namespace twinpath
