#include "state/CrossSceneState.h"

namespace twinpath {

void SelectionState::Reset() {
    SelChallenge = 0;
    SelChallDiff = 0;
    SelLevel = 0;
    SelModern = false;
    SelStyle = 0;
    SelSound = false;
}

void LevelPickerStatics::Reset() {
    RunStep = 0;
    RunMaxLevel = 0;
}

void PlayStatus::Reset() {
    MessTextString.clear();
    FinalFlag = false;
    ReadyRunFlag = false;
    CardAmount = 0;
    enPairAmounmt = 0;
    HintCount = 0;
    ReshuffleCount = 0;
    CurrentScore = 0;
    CurrentErrorTime = 0.0f;
    DefMaxRunTime = 300.0f;
    PlaySoundIdx = 0;
}

void BoardStatics::Reset() {
    DefLocTab = Grid{};
    DefMaxX = 0;
    DefMaxY = 0;
    enPairAmounmt = 0;
    SeledCount = 0;
}

void AdStatus::Reset() {
    BannerViewCloseFlag = BannerViewReloadFlag = false;
    InterstitialShowFlag = InterstitialReloadFlag = InterstitialCloseFlag = false;
    RewarShowFlag = RewarReloadFlag = RewarCloseFlag = false;
    RewardStatus = 0;
    RewardType.clear();
    RewardAmount = 0.0;
    GetRewardAmountFlag = false;
    LangZhFlag = false;
    outputMessage.clear();
}

void RecordsPanelRequest::Reset() { Status = 0; }

void ResetCrossSceneState() {
    SelectionState::Reset();
    LevelPickerStatics::Reset();
    PlayStatus::Reset();
    BoardStatics::Reset();
    AdStatus::Reset();
    RecordsPanelRequest::Reset();
}

}  // namespace twinpath
