#pragma once

// Class-level fields that live for the whole run of the application and
// carry choices and requests from scene to scene, and between the board and
// the play screen. Nothing here is persisted (see StoreKeys.h for that); all
// of it is touched on the main thread only.

#include <array>
#include <string>

namespace twinpath {

// The player's choices, written by the menus, read when a game scene starts.
struct SelectionState {
    static inline int SelChallenge = 0;   // 0 difficulty, 1 challenge, 2 relax
    static inline int SelChallDiff = 0;   // challenge difficulty 0 or 1
    static inline int SelLevel = 0;       // difficulty 0..3, or 0-based level index
    static inline bool SelModern = false;
    static inline int SelStyle = 0;       // tile style 0..4
    static inline bool SelSound = false;
    static inline const std::array<int, 2> MaxLevels{220, 300};
    static inline const std::array<int, 2> MaxLevelRelex{300, 300};

    static void Reset();
};

// The level picker's statics.
struct LevelPickerStatics {
    static inline int RunStep = 0;
    static inline int RunMaxLevel = 0;  // highest unlocked level index of the set

    static void Reset();
};

// The mailbox between the board and the game controller and display.
struct PlayStatus {
    static inline std::string MessTextString;
    static inline bool FinalFlag = false;     // board cleared
    static inline bool ReadyRunFlag = false;  // opening animation done
    static inline int CardAmount = 0;         // tiles left
    static inline int enPairAmounmt = 0;      // removable pairs now
    static inline int HintCount = 0;
    static inline int ReshuffleCount = 0;
    static inline int CurrentScore = 0;
    static inline float CurrentErrorTime = 0.0f;  // clock penalty, seconds
    static inline float DefMaxRunTime = 300.0f;   // challenge time limit
    static inline int PlaySoundIdx = 0;           // one-slot sound request; 0 none

    static void Reset();
};

// What the board keeps across scenes.
struct BoardStatics {
    static constexpr int GridSize = 50;
    using Grid = std::array<std::array<int, GridSize>, GridSize>;  // [x][y]
    static inline Grid DefLocTab{};  // layout characters of the current level
    static inline int DefMaxX = 0;
    static inline int DefMaxY = 0;
    static inline int enPairAmounmt = 0;
    static inline int SeledCount = 0;

    static void Reset();
};

// Requests the scenes raise for the start-up controller, and the advertising
// configuration.
struct AdStatus {
    static inline bool BannerViewCloseFlag = false;
    static inline bool BannerViewReloadFlag = false;
    static inline bool InterstitialShowFlag = false;
    static inline bool InterstitialReloadFlag = false;
    static inline bool InterstitialCloseFlag = false;
    static inline bool RewarShowFlag = false;
    static inline bool RewarReloadFlag = false;
    static inline bool RewarCloseFlag = false;
    static inline int RewardStatus = 0;
    static inline std::string RewardType;
    static inline double RewardAmount = 0.0;
    static inline bool GetRewardAmountFlag = false;
    static inline bool LangZhFlag = false;
    static inline std::string outputMessage;
    // Unit identifiers per ad format, the app id and a test device id; the
    // start-up code overwrites these from the ad configuration file.
    static inline std::string AD_BANNER_ID = "test-banner";
    static inline std::string AD_INTER_ID = "test-interstitial";
    static inline std::string AD_REWARD_ID;
    static inline std::string AD_OPEN_ID = "test-app-open";
    static inline std::string APPID = "test-app";
    static inline std::string TEST_ID;

    static void Reset();
};

// Request to the records panel: 1 open, -1 close, 2 open acknowledged.
struct RecordsPanelRequest {
    static inline int Status = 0;

    static void Reset();
};

// Every group back to its initial values (tests; a fresh run starts there).
void ResetCrossSceneState();

}  // namespace twinpath
