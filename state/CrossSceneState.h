#pragma once

// Class-level fields that live for the whole run of the application and
// carry choices and requests from scene to scene, and between the board and
// the play screen. Nothing here is persisted (see StoreKeys.h for that); all
// of it is touched on the main thread only.
//
// Each group lists its fields once, as FIELD(type, name, {initial}) for what
// the game writes and CONSTANT(type, name, {value}) for what is fixed. That
// one list declares the fields and gives Reset(), ForEachField() (every
// writable field with its initial value: the reset and its test) and
// ForEachValue() (every field, constants too: the state dump), so a field
// added to a list is reset, dumped and tested with no other line to write.
// Types with a comma in them need an alias first (a macro argument cannot
// hold the comma).

#include <array>
#include <string>
#include <utility>

#define TWINPATH_DECLARE_FIELD(type, name, ...) static inline type name __VA_ARGS__;
#define TWINPATH_DECLARE_CONSTANT(type, name, ...) static inline const type name __VA_ARGS__;
#define TWINPATH_VISIT_FIELD(type, name, ...) visit(#name, name, type __VA_ARGS__);
#define TWINPATH_VISIT_VALUE(type, name, ...) visit(#name, std::as_const(name));
#define TWINPATH_SKIP_FIELD(type, name, ...)

#define TWINPATH_GROUP_MEMBERS(LIST)                                                 \
    LIST(TWINPATH_DECLARE_FIELD, TWINPATH_DECLARE_CONSTANT)                          \
    /* visit(name, field&, initial) for every field the game writes */              \
    template <typename Visitor>                                                      \
    static void ForEachField(Visitor&& visit) {                                      \
        LIST(TWINPATH_VISIT_FIELD, TWINPATH_SKIP_FIELD)                              \
    }                                                                                \
    /* visit(name, const value&) for every field, constants included */            \
    template <typename Visitor>                                                      \
    static void ForEachValue(Visitor&& visit) {                                      \
        LIST(TWINPATH_VISIT_VALUE, TWINPATH_VISIT_VALUE)                             \
    }                                                                                \
    /* every writable field back to its initial value */                             \
    static void Reset() {                                                            \
        ForEachField([](const char*, auto& field, auto initial) { field = std::move(initial); }); \
    }

namespace twinpath {

// The player's choices, written by the menus, read when a game scene starts.
#define TWINPATH_SELECTION_STATE_FIELDS(FIELD, CONSTANT)                          \
    FIELD(int, SelChallenge, {0})  /* 0 difficulty, 1 challenge, 2 relax */      \
    FIELD(int, SelChallDiff, {0})  /* challenge difficulty 0 or 1 */             \
    FIELD(int, SelLevel, {0})      /* difficulty 0..3, or 0-based level index */ \
    FIELD(bool, SelModern, {false})                                               \
    FIELD(int, SelStyle, {0})      /* tile style 0..4 */                          \
    FIELD(bool, SelSound, {false})                                                \
    CONSTANT(LevelCounts, MaxLevels, {220, 300})                                  \
    CONSTANT(LevelCounts, MaxLevelRelex, {300, 300})

struct SelectionState {
    using LevelCounts = std::array<int, 2>;
    TWINPATH_GROUP_MEMBERS(TWINPATH_SELECTION_STATE_FIELDS)
};

// The level picker's statics.
#define TWINPATH_LEVEL_PICKER_FIELDS(FIELD, CONSTANT) \
    FIELD(int, RunStep, {0})                          \
    FIELD(int, RunMaxLevel, {0}) /* highest unlocked level index of the set */

struct LevelPickerStatics {
    TWINPATH_GROUP_MEMBERS(TWINPATH_LEVEL_PICKER_FIELDS)
};

// The mailbox between the board and the game controller and display.
#define TWINPATH_PLAY_STATUS_FIELDS(FIELD, CONSTANT)                        \
    FIELD(std::string, MessTextString, {})                                  \
    FIELD(bool, FinalFlag, {false})      /* board cleared */                \
    FIELD(bool, ReadyRunFlag, {false})   /* opening animation done */       \
    FIELD(int, CardAmount, {0})          /* tiles left */                   \
    FIELD(int, enPairAmounmt, {0})       /* removable pairs now */          \
    FIELD(int, HintCount, {0})                                              \
    FIELD(int, ReshuffleCount, {0})                                         \
    FIELD(int, CurrentScore, {0})                                           \
    FIELD(float, CurrentErrorTime, {0.0f}) /* clock penalty, seconds */     \
    FIELD(float, DefMaxRunTime, {300.0f})  /* challenge time limit */       \
    FIELD(int, UndoSteps, {0})             /* removals undo can take back */ \
    FIELD(bool, UndoUsed, {false})         /* this game took a removal back */ \
    FIELD(int, PlaySoundIdx, {0})          /* one-slot sound request; 0 none */

struct PlayStatus {
    TWINPATH_GROUP_MEMBERS(TWINPATH_PLAY_STATUS_FIELDS)
};

// What the board keeps across scenes.
#define TWINPATH_BOARD_STATICS_FIELDS(FIELD, CONSTANT)                 \
    FIELD(Grid, DefLocTab, {})  /* layout characters of the current level */ \
    FIELD(int, DefMaxX, {0})                                           \
    FIELD(int, DefMaxY, {0})                                           \
    FIELD(int, enPairAmounmt, {0})                                     \
    FIELD(int, SeledCount, {0})

struct BoardStatics {
    static constexpr int GridSize = 50;
    using Grid = std::array<std::array<int, GridSize>, GridSize>;  // [x][y]
    TWINPATH_GROUP_MEMBERS(TWINPATH_BOARD_STATICS_FIELDS)
};

// Requests the scenes raise for the start-up controller, and the advertising
// configuration: unit identifiers per ad format, the app id and a test device
// id, which the start-up code overwrites from the ad configuration file.
#define TWINPATH_AD_STATUS_FIELDS(FIELD, CONSTANT)        \
    FIELD(bool, BannerViewCloseFlag, {false})             \
    FIELD(bool, BannerViewReloadFlag, {false})            \
    FIELD(bool, InterstitialShowFlag, {false})            \
    FIELD(bool, InterstitialReloadFlag, {false})          \
    FIELD(bool, InterstitialCloseFlag, {false})           \
    FIELD(bool, RewarShowFlag, {false})                   \
    FIELD(bool, RewarReloadFlag, {false})                 \
    FIELD(bool, RewarCloseFlag, {false})                  \
    FIELD(int, RewardStatus, {0})                         \
    FIELD(std::string, RewardType, {})                    \
    FIELD(double, RewardAmount, {0.0})                    \
    FIELD(bool, GetRewardAmountFlag, {false})             \
    FIELD(bool, LangZhFlag, {false})                      \
    FIELD(std::string, outputMessage, {})                 \
    FIELD(std::string, AD_BANNER_ID, {"test-banner"})     \
    FIELD(std::string, AD_INTER_ID, {"test-interstitial"}) \
    FIELD(std::string, AD_REWARD_ID, {})                  \
    FIELD(std::string, AD_OPEN_ID, {"test-app-open"})     \
    FIELD(std::string, APPID, {"test-app"})               \
    FIELD(std::string, TEST_ID, {})

struct AdStatus {
    TWINPATH_GROUP_MEMBERS(TWINPATH_AD_STATUS_FIELDS)
};

// Request to the records panel: 1 open, -1 close, 2 open acknowledged.
#define TWINPATH_RECORDS_PANEL_FIELDS(FIELD, CONSTANT) FIELD(int, Status, {0})

struct RecordsPanelRequest {
    TWINPATH_GROUP_MEMBERS(TWINPATH_RECORDS_PANEL_FIELDS)
};

// Every group back to its initial values (tests; a fresh run starts there).
void ResetCrossSceneState();

}  // namespace twinpath
