#include "menus/RankRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/StoreKeys.h"
#include "state/TopTenTable.h"

namespace twinpath {

namespace {

// Kept times shorter than this are no records (a game under 5 s is never
// recorded).
constexpr float MinRecordTime = 5.0f;
// The game writes "YYYY-MM-DD"; a stored date longer than this is damaged,
// and drawing it would cost a quad a character.
constexpr std::size_t MaxDateBytes = 40;

const char* const DifficultyNames[4] = {"Easy", "Medium", "Hard", "Expert"};
const char* const ModernNames[4] = {"Modern Easy", "Modern Medium", "Modern Hard", "Modern Expert"};
constexpr char NoTimesEn[] = "No times yet";
constexpr char NoTimesZh[] = "暂无记录";

bool IsRowName(const std::string& name) {
    return name.size() == 7 && name[0] == 'R' && name[6] >= '0' && name[6] <= '9';
}

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

}  // namespace

std::string ClockText(float seconds) {
    // A time no game reaches would overflow the conversion; the panel skips
    // such a place, and the text is empty should one get here.
    if (seconds > StoreKeys::MaxRecordSeconds) return "";
    const long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

void RankRecord::Start() {
    SelLevel = 0;
    SelModern = false;
    LangZhFlag = AdStatus::LangZhFlag;
    InitRankPanel();
    SetShown(false);
}

double RankRecord::IdleSeconds() const {
    const int status = RecordsPanelRequest::Status;
    if (status == 1 || status == -1 || StepIdx == StepShow) return 0.0;
    return StepIdx == StepWait ? std::max(0.0, static_cast<double>(StepCount)) : kIdleForever;
}

void RankRecord::Update() {
    int& status = RecordsPanelRequest::Status;
    if (status == 1) {
        // The selection's SelLevel is a level index outside the difficulty
        // mode; only 0..3 names a table.
        const int first = SelectionState::SelLevel;
        SelLevel = first >= 0 && first < TopTenTable::Difficulties ? first : 0;
        // After a modern game its own table comes first.
        SelModern = SelectionState::SelModern && SelectionState::SelChallenge == 0;
        StepIdx = StepShow;
        status = 2;
    } else if (status == -1) {
        SetShown(false);
        StepIdx = StepIdle;
        status = 0;
    }
    StepCount.TickFromZero(engine().time.deltaTime);
    if (StepIdx == StepShow) {
        ReadRecord(SelLevel, SelModern);
        ShowRankPanel();
        SetShown(true);
        StepCount = DefShowTime;
        StepIdx = StepWait;
    } else if (StepIdx == StepWait && StepCount <= 0.0f) {
        StepIdx = StepShow;
        if (++SelLevel >= TopTenTable::Difficulties) {
            SelLevel = 0;
            SelModern = !SelModern;
        }
    }
}

void RankRecord::InitRankPanel() {
    for (GameObject* child : gameObject()->children()) {
        const std::string& name = child->name();
        if (name == "LevelText") {
            LevelText = child->GetComponent<Text>();
            continue;
        }
        if (name == "EmptyText") {
            EmptyText = child->GetComponent<Text>();
            continue;
        }
        if (!IsRowName(name)) continue;
        const int row = name[6] - '0';
        for (GameObject* cell : child->children()) {
            Text* text = cell->GetComponent<Text>();
            if (!text || cell->name().empty()) continue;
            switch (cell->name()[0]) {
                case 'N': RecordNoText[row] = text; break;
                case 'V': RecordValueText[row] = text; break;
                case 'D': RecordDateText[row] = text; break;
                default: continue;
            }
            text->text.clear();
        }
    }
    SetText(LevelText, "");
    SetText(EmptyText, "");
}

void RankRecord::ReadRecord(int rel, bool modern) {
    KeyValueStore& store = engine().store;
    int k = 0;
    for (int i = 0; i < DefMaxRow; ++i) {
        const float t = store.GetFloat(StoreKeys::TopTenTime(rel, i, modern));
        if (!(t >= MinRecordTime) || t > StoreKeys::MaxRecordSeconds) continue;  // NaN too
        RecordTime[k] = t;
        const std::string key = StoreKeys::TopTenDate(rel, i, modern);
        RecordDate[k] = store.GetString(key);
        if (RecordDate[k].size() > MaxDateBytes) {
            // Told once per place, though the panel reads the table again
            // at every turn of its cycle.
            if (reportedLongDates_.insert(key).second)
                engine().log.Warn("Records panel: the date of " + key + " holds " +
                                  std::to_string(RecordDate[k].size()) + " bytes; shown as no date");
            RecordDate[k].clear();
        }
        ++k;
    }
    SortRecord(k);
    RecordGetMax = k;
}

void RankRecord::SortRecord(int max) {
    for (int pass = 0; pass < DefMaxRow; ++pass) {
        bool swapped = false;
        for (int j = 0; j + 1 < max; ++j)
            if (RecordTime[j] > RecordTime[j + 1]) {
                std::swap(RecordTime[j], RecordTime[j + 1]);
                std::swap(RecordDate[j], RecordDate[j + 1]);
                swapped = true;
            }
        if (!swapped) break;
    }
}

void RankRecord::ShowRankPanel() {
    if (SelLevel >= 0 && SelLevel < TopTenTable::Difficulties)
        SetText(LevelText, (SelModern ? ModernNames : DifficultyNames)[SelLevel]);
    SetText(EmptyText, RecordGetMax > 0 ? "" : LangZhFlag ? NoTimesZh : NoTimesEn);
    for (int r = 0; r < DefMaxRow; ++r) {
        SetText(RecordNoText[r], "");
        SetText(RecordValueText[r], "");
        SetText(RecordDateText[r], "");
    }
    for (int j = 0; j < RecordGetMax; ++j) {
        SetText(RecordNoText[j], (j + 1 < 10 ? "  " : "") + std::to_string(j + 1));
        SetText(RecordValueText[j], ClockText(RecordTime[j]));
        SetText(RecordDateText[j], RecordDate[j]);
    }
}

void RankRecord::SetShown(bool shown) {
    gameObject()->localScale = Vec3(shown ? 1.0f : 0.0f);
    // Child rects do not shrink with the panel's scale in our UI, so the
    // children are hidden too; the panel itself stays active to hear Status.
    for (GameObject* child : gameObject()->children()) child->SetActive(shown);
}

}  // namespace twinpath
