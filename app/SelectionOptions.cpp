#include "app/App.h"

#include "engine/KeyValueStore.h"
#include "state/CrossSceneState.h"
#include "state/StoreKeys.h"

namespace twinpath {

void ApplySelectionOptions(const Options& o, KeyValueStore& store) {
    using S = SelectionState;
    // The menu reads these two from the store when it starts.
    S::SelSound = StoreKeys::ReadSelSound(store);
    S::SelStyle = o.style ? *o.style : store.GetInt(StoreKeys::SelStyle);
    const int mode = o.mode.value_or(0);
    S::SelChallenge = mode;
    S::SelLevel = o.level.value_or(0);
    if (mode == 0) {
        S::SelModern = o.modern;
    } else {
        S::SelModern = false;
        S::SelChallDiff = mode == 1 ? o.challengeDiff.value_or(0) : 0;
    }
}

void KeepStyleChoice(int style, KeyValueStore& store) {
    if (store.GetInt(StoreKeys::SelStyle, -1) == style) return;
    // As the menu stores a choice: sound and style in one change, the
    // sound as it was.
    store.Commit(StoreChange("the tile style of --style")
                     .Set(StoreKeys::SelSound, StoreKeys::SelSoundValue(StoreKeys::ReadSelSound(store)))
                     .Set(StoreKeys::SelStyle, style));
}

}  // namespace twinpath
