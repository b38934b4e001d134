#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

// The main menu: sound and tile style, the play modes with their
// sub-menus, the help picture and the records panel. Writes the player's
// choice into the selection state and leaves for the level picker or the
// game scene 0.3 s after it.
class MenuScript : public Behaviour {
public:
    // Pages; MainPage holds one of them.
    static constexpr int DefMainPage = 0;
    static constexpr int DefSubPage = 10;
    static constexpr int DefSubChallPage = 11;
    static constexpr int DefHelpPage = 40;
    static constexpr int DefRecordPage = 50;  // the records panel over the main page

    void Start() override;
    void Update() override;
    // The key lock-out is read only with input, which wakes the frames.
    double IdleSeconds() const override { return std::min(RunTime.Until(), ReturnMainTime.Until()); }
    // A game closed from the menu in any way (window, signal) keeps a
    // changed setting, as quitting with Escape does.
    // So does a game sent to the background on the menu, where a phone or a
    // browser tab may be closed without another word.
    void OnDestroy() override;

    // Button handlers; each does nothing off its page or inside the lock-out.
    void OnButtonRelex();
    void OnButtonChallenge();
    void OnButtonChallengeDiff(int challDiff);
    void OnButtonModern(bool modern);
    void OnButtonLevel(int difficulty);
    void OnButtonSound(bool on);
    // Deals the solver proves can be cleared; stored at once.
    void OnButtonSolvable(bool on);
    void OnButtonFruitStyle(int style);
    void OnButtonHelp();
    void OnButtonRecords();

    // The top-ten time table of one difficulty (see TopTenTable.h).
    void ReadRecord(int rel);
    bool WriteRecord(int rel, float val);
    int ReadAdCount();

    int MainPage = DefMainPage;
    Countdown KeyBusyTime = 0.0f;
    Countdown RunTime = -1.0f;
    Countdown ReturnMainTime = -1.0f;
    long pageOpenedFrame_ = -1;  // the frame whose click opened a sub-menu
    bool SetFlag = false;
    bool LangZhFlag = false;
    bool SolvableDeals = false;
    bool HelpKeysPage = false;  // the help shows its keys page
    std::array<float, 30> RecordTime{};

private:
    void ReadSetting();
    void WriteSetting();
    void InitMenuPanel();
    void ShowSubDialog(int rei);
    void ShowHelpPage(bool keys);
    // The keys of the help and the records panel; true when one was used.
    bool PageKeys();
    void SetSoundStatus();
    void SetSolvableStatus();
    void SetStyleStatus();
    void SetChallDifftatus();
    void SetLevelStatus();
    void ShowSelectAt(int index, int count);
    void ChangeSprite(GameObject* gobj, const std::string& str);
    bool CheckTapScreenMenu() const;
    bool Ready(int page) const { return MainPage == page && KeyBusyTime <= 0.0f; }

    GameObject* MainDialogObject = nullptr;
    GameObject* Sub3DialogObject = nullptr;
    GameObject* Sub4DialogObject = nullptr;
    GameObject* SubChallDialogObject = nullptr;
    GameObject* HelpDialogObject = nullptr;
    GameObject* PbSoundOnObject = nullptr;
    GameObject* PbSoundOffObject = nullptr;
    GameObject* PbSolvableOnObject = nullptr;
    GameObject* PbSolvableOffObject = nullptr;
    std::array<GameObject*, 5> PbStyleObject{};
    std::array<GameObject*, 4> SubButtonObject{};
    GameObject* SubButtonSelect = nullptr;
    int backgroundListener_ = 0;
};

}  // namespace twinpath
