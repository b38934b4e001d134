#pragma once

// Keyboard play on the board: the arrows move a cursor over the tiles,
// Return or Space picks the tile under it the way a tap does, H and S are
// the hint and reshuffle buttons, Plus and Minus zoom the modern board.
// The cursor shows with the first arrow and hides at a touch or click.
// Until the game ends the board reads these keys itself, so the buttons'
// keyboard focus leaves them alone (a full-screen ad or a pause, which
// stop the board, give them back).

#include <optional>

#include "board/PickRule.h"
#include "engine/Component.h"
#include "engine/Countdown.h"
#include "engine/Math.h"

namespace twinpath {

class MakeCube;
class PlayScript;

class BoardCursor : public Behaviour {
public:
    void Update() override;
    // Moves only on keys and pointers, which wake the frames themselves.
    double IdleSeconds() const override { return kIdleForever; }

    // The cursor is on the board: Return and Space are its.
    bool shown() const { return shown_; }
    // The cell it is on; none before the first arrow.
    std::optional<CubeCell> cell() const { return cell_; }
    GameObject* marker() const { return marker_; }

    // Degrees of view a key's zoom step changes.
    static constexpr float ZoomStep = 5.0f;

private:
    bool Playing() const;
    void Move(int screenDx, int screenDy);
    void Pick();
    void Hide();
    void Place();
    // Brings the cursor's cell into view on a board the camera pans over.
    void Follow();
    void ClickButton(const char* path);
    Vec3 CellPoint(CubeCell c) const;

    PlayScript* play_ = nullptr;
    MakeCube* board_ = nullptr;
    GameObject* marker_ = nullptr;
    bool shown_ = false;
    std::optional<CubeCell> cell_;
};

}  // namespace twinpath
