#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class Image;
class Text;

// The level picker: the levels of one set twenty to a page, locked ones
// greyed, the newest open one highlighted, best scores under the numbers.
// An open cell starts that level; home or Escape goes back to the menu.
class LevelScript : public Behaviour {
public:
    static constexpr int DefMax = 20;  // cells per page
    // Steps of LevelPickerStatics::RunStep.
    enum Step : int {
        StepNone = 0,          // before the scene starts
        StepIdle = 1,
        StepFillPage = 1000,   // write the page's numbers and scores
        StepPageWait = 1001,
        StepPageShown = 1002,
        StepHome = 9900,       // back to the menu
        StepLeaving = 9999,
    };

    void Start() override;
    void Update() override;
    void OnGUI() override;
    // A shown page waits for input; its steps run frame by frame.
    double IdleSeconds() const override;

    void OnButtonCell(int rei);
    void OnButtonRight();
    void OnButtonLeft();
    void OnButtonHome();

    std::array<Text*, 26> CellName0{};  // number of an open level
    std::array<Text*, 26> CellName1{};  // number of a locked level
    std::array<Text*, 26> CellValue{};  // best score
    std::array<GameObject*, 26> CellLock{};
    std::array<GameObject*, 26> CellObject{};
    int SelChallenge = 0;
    int SelChallDiff = 0;
    int SelLevel = 0;
    int SelPage = 0;
    int MaxLevel = 0;
    int MaxPage = 1;
    std::vector<int> RecordScore;
    Countdown StepCount = -1.0f;
    Text* PageText = nullptr;  // page number of the page shown

private:
    void ReadSetting();
    void WriteSetting();
    void ReadRecord();
    void InitCellsPanel();
    void SetCellNameValue(int rep);
};

}  // namespace twinpath
