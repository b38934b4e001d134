#pragma once

#include <array>
#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/Countdown.h"

namespace twinpath {

class Text;

// The records panel: the ten best times of one difficulty with their dates,
// moving on to the next page every 2.5 s until it is closed: the four classic
// difficulties, then the modern option's four, and round again. Opened and
// closed through RecordsPanelRequest::Status (1 open, -1 close).
class RankRecord : public Behaviour {
public:
    static constexpr int DefMaxRow = 10;
    static constexpr float DefShowTime = 2.5f;

    void Start() override;
    void Update() override;
    double IdleSeconds() const override;

    void InitRankPanel();
    // Reads the classic table of difficulty `rel`, or the modern option's.
    void ReadRecord(int rel, bool modern = false);
    void SortRecord(int max);
    void ShowRankPanel();

    int SelLevel = 0;         // difficulty shown, 0..3
    bool SelModern = false;   // the modern option's table is shown
    bool LangZhFlag = false;  // the texts the panel writes are Chinese
    int RecordGetMax = 0;
    Countdown StepCount = -1.0f;
    enum Step : int { StepIdle = 0, StepShow = 100, StepWait = 101 };
    int StepIdx = StepIdle;
    Text* LevelText = nullptr;
    Text* EmptyText = nullptr;  // says a page has no times
    std::array<Text*, 11> RecordNoText{};
    std::array<Text*, 11> RecordValueText{};
    std::array<Text*, 11> RecordDateText{};
    std::array<float, 11> RecordTime{};
    std::array<std::string, 11> RecordDate{};

private:
    void SetShown(bool shown);

    std::set<std::string> reportedLongDates_;
};

// "{0:D2}:{1:D2}": whole minutes (hours included) and seconds; "" beyond
// any game (a damaged record).
std::string ClockText(float seconds);

}  // namespace twinpath
