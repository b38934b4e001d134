#include "play/BoardCursor.h"

#include <algorithm>

#include "board/BoardObjects.h"
#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "play/PlayScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {
// In front of the pick and hint markers, which stand at MarkerDepth.
constexpr float kCursorDepth = 2 * MarkerDepth;
// Share of the screen's width kept between a followed cell and the edges.
constexpr float kFollowMargin = 0.12f;
}  // namespace

bool BoardCursor::Playing() const {
    if (!play_ || !board_ || !board_->started()) return false;
    const PlayScriptFields& v = play_->view();
    return v.StartRunFlag && v.GameOverType == PlayScript::OverNone && !PlayStatus::FinalFlag;
}

void BoardCursor::Update() {
    Engine& e = engine();
    if (!play_) play_ = gameObject()->GetComponent<PlayScript>();
    if (!board_)
        if (GameObject* scripts = e.scene().Find(ObjectPath::Scripts)) board_ = scripts->GetComponent<MakeCube>();
    const InputState& in = e.input;
    bool pointer = in.buttonDown;
    for (const Touch& t : in.touches) pointer = pointer || t.phase == TouchPhase::Began;
    if (pointer) Hide();
    // From the scene's start to the end panel the keys are the board's: an
    // arrow during the opening flight must not wander onto the bar's Home.
    if (play_ && play_->view().GameOverType == PlayScript::OverNone) e.uiFocus.HoldKeys();
    if (!Playing()) {
        Hide();
        return;
    }
    if (in.GetKeyDown("H")) ClickButton(HudPath::PbHint);
    if (in.GetKeyDown("S")) ClickButton(HudPath::PbReshuffle);
    if (in.GetKeyDown("Plus") || in.GetKeyDown("Minus")) {
        play_->zoom(in.GetKeyDown("Plus") ? ZoomStep : -ZoomStep);
        if (shown_) Follow();
    }
    int dx = 0, dy = 0;
    if (in.GetKeyDown("Left")) dx = -1;
    if (in.GetKeyDown("Right")) dx = 1;
    if (in.GetKeyDown("Up")) dy = 1;
    if (in.GetKeyDown("Down")) dy = -1;
    if (dx != 0 && dy != 0) dy = 0;
    if (dx != 0 || dy != 0) Move(dx, dy);
    if (shown_ && (in.GetKeyDown("Return") || in.GetKeyDown("Space"))) Pick();
}

Vec3 BoardCursor::CellPoint(CubeCell c) const {
    return Vec3(board_->CaleLocPointX(c.x), board_->CaleLocPointY(c.y), 0);
}

void BoardCursor::Move(int screenDx, int screenDy) {
    BoardGrid& grid = board_->Grid();
    if (!shown_) {
        // The first arrow shows the cursor where it was, or mid-board.
        const CubeCell from = cell_ ? *cell_ : CubeCell{grid.extents.DefMaxX / 2, grid.extents.DefMaxY / 2};
        const std::optional<CubeCell> start = NearestTileCell(grid, from);
        if (!start) return;
        cell_ = start;
        shown_ = true;
        Place();
        Follow();
        return;
    }
    // Screen directions to grid steps: which way a column and a row go on
    // screen depends on the board's layout values.
    const CubeCell at = *cell_;
    const float stepX = board_->CaleLocPointX(at.x + 1) - board_->CaleLocPointX(at.x);
    const float stepY = board_->CaleLocPointY(at.y + 1) - board_->CaleLocPointY(at.y);
    const int gx = screenDx * (stepX < 0 ? -1 : 1);
    const int gy = screenDy * (stepY < 0 ? -1 : 1);
    if (const std::optional<CubeCell> next = NextTileCell(grid, at, gx, gy)) {
        cell_ = next;
        Place();
        Follow();
    }
}

void BoardCursor::Place() {
    if (!cell_) return;
    Vec3 p = CellPoint(*cell_);
    p.z = kCursorDepth;
    if (!marker_ || marker_->destroyed()) {
        marker_ = CreateMarker(engine(), ResourcePath::MjBoxCursor, p, board_->view().HintScale);
        if (!marker_) return;
    }
    marker_->SetPosition(p);
    marker_->SetActive(true);
}

void BoardCursor::Hide() {
    shown_ = false;
    if (marker_ && !marker_->destroyed()) marker_->SetActive(false);
}

void BoardCursor::Pick() {
    if (!cell_) return;
    const auto& cells = board_->view().Cells;
    const GameObject* cube = cells[cell_->x][cell_->y].Cobj;
    // An emptied cell holds nothing to pick.
    if (!IsTileIdx(cells[cell_->x][cell_->y].Idx) || !cube || cube->destroyed() || !IsTileCubeName(cube->name())) return;
    board_->gameObject()->SendMessage(Msg::SeledObject, cube->name());
}

void BoardCursor::ClickButton(const char* path) {
    GameObject* o = engine().scene().Find(path);
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    if (button && o->activeInHierarchy()) button->Click();
}

void BoardCursor::Follow() {
    // The board without the modern option always lies whole between the
    // bars; only the modern board's camera pans and zooms.
    if (!cell_ || !play_->view().SelModern) return;
    Camera* cam = engine().mainCamera();
    const Vec2 screen = engine().screenSize;
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    const Vec3 world = CellPoint(*cell_);
    const Vec3 p = cam->WorldToScreenPoint(world);
    if (p.z <= 0) return;
    const PlayScript::ScreenBand band = play_->BoardBand();
    const float margin = kFollowMargin * screen.x;
    const float left = margin, right = screen.x - margin;
    float bottom = band.bottom + margin, top = band.top - margin;
    if (bottom > top) bottom = top = (band.bottom + band.top) / 2;
    const Vec2 target(std::clamp(p.x, left, right), std::clamp(p.y, bottom, top));
    if (target == Vec2(p.x, p.y)) return;
    const Vec3 shift = cam->ScreenToWorldPoint(Vec3(p.x, p.y, p.z)) - cam->ScreenToWorldPoint(Vec3(target, p.z));
    GameObject* o = cam->gameObject();
    const Vec3 c = o->position();
    const PlayScriptFields& v = play_->view();
    // The drag's pan limits.
    const float x = std::min(std::max(c.x + shift.x, -v.ViewPointWidth2), v.ViewPointWidth2);
    const float y = std::min(std::max(c.y + shift.y, -v.ViewPointHeight2), v.ViewPointHeight2);
    o->SetPosition(Vec3(x, y, c.z));
}

}  // namespace twinpath
