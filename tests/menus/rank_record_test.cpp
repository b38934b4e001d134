// The records panel of the menu scene, opened and closed through its
// request field.

#include "menus/RankRecord.h"

#include <cfloat>
#include <cmath>
#include "state/GameNames.h"
#include "tests/menus/MenuTestRig.h"

namespace twinpath {
namespace {

class RankRecordTest : public MenuTestRig {
protected:
    void OpenPanel(int firstDifficulty = 0) {
        Open(SceneName::Menu);
        SelectionState::SelLevel = firstDifficulty;
        RecordsPanelRequest::Status = 1;
        Step();
    }
    std::string Row(int r, const char* cell) {
        return TextAt(std::string(MenuPath::RecordPanel) + "/RecRow" + std::to_string(r) + "/" + cell);
    }
    std::string TextAt(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<missing>";
    }
    std::string Caption() { return TextAt(std::string(MenuPath::RecordPanel) + "/LevelText"); }
    std::string EmptyLine() { return TextAt(std::string(MenuPath::RecordPanel) + "/EmptyText"); }
    // A place of the classic table, or with `modern` of the modern option's.
    void Put(int d, int i, float t, const std::string& date = "", bool modern = false) {
        const std::string table = (modern ? "M" : "") + std::to_string(d) + "_" + std::to_string(i);
        store.SetFloat("RecordTime" + table, t);
        if (!date.empty()) store.SetString("RecordDate" + table, date);
    }
};

TEST_F(RankRecordTest, HiddenAtSceneStart) {
    Open(SceneName::Menu);
    EXPECT_EQ(Obj(MenuPath::RecordPanel)->localScale, Vec3(0));
    EXPECT_FALSE(Shown(std::string(MenuPath::RecordPanel) + "/RecRow0"));
    EXPECT_EQ(Caption(), "");
}

TEST_F(RankRecordTest, EmptyDifficultyShowsItsCaptionTenEmptyRowsAndSaysSo) {
    OpenPanel(3);
    EXPECT_EQ(Caption(), "Expert");
    for (int r = 0; r < 10; ++r)
        for (const char* cell : {"No", "Value", "Date"}) EXPECT_EQ(Row(r, cell), "") << r << cell;
    EXPECT_EQ(EmptyLine(), "No times yet");
    EXPECT_TRUE(Shown(std::string(MenuPath::RecordPanel) + "/EmptyText"));
}

// The line goes as soon as the page has a time, and comes back on the next
// empty page; in Chinese when the game speaks it.
TEST_F(RankRecordTest, NoTimesLineOnlyOnEmptyPagesInTheGamesLanguage) {
    for (bool zh : {false, true}) {
        SCOPED_TRACE(zh);
        AdStatus::LangZhFlag = zh;
        store = MemoryStore();
        Put(0, 0, 70.0f, "2024-01-01");
        OpenPanel(0);
        EXPECT_EQ(Caption(), "Easy");
        EXPECT_EQ(Row(0, "Value"), "01:10");
        EXPECT_EQ(EmptyLine(), "");
        Run(2.55f);
        EXPECT_EQ(Caption(), "Medium");
        EXPECT_EQ(EmptyLine(), zh ? "暂无记录" : "No times yet");
    }
}

TEST_F(RankRecordTest, ShortAndMissingTimesAreSkippedAndTheRestSorted) {
    Put(1, 0, 0.0f);
    Put(1, 1, 95.0f, "2024-01-02");
    Put(1, 2, 4.0f, "2024-01-03");
    Put(1, 3, 61.5f, "2024-01-04");
    OpenPanel(1);
    EXPECT_EQ(Caption(), "Medium");
    EXPECT_EQ(Row(0, "No"), "  1");
    EXPECT_EQ(Row(0, "Value"), "01:01");
    EXPECT_EQ(Row(0, "Date"), "2024-01-04");
    EXPECT_EQ(Row(1, "No"), "  2");
    EXPECT_EQ(Row(1, "Value"), "01:35");
    EXPECT_EQ(Row(1, "Date"), "2024-01-02");
    EXPECT_EQ(Row(2, "No"), "");
}

TEST_F(RankRecordTest, EqualTimesKeepTheirStoreOrderAndTheTenthRowHasNoPadding) {
    for (int i = 0; i < 10; ++i) Put(0, i, 200.0f - 10 * i, "d" + std::to_string(i));
    Put(0, 2, 150.0f, "first");
    Put(0, 7, 150.0f, "second");
    OpenPanel(0);
    EXPECT_EQ(Row(9, "No"), "10");
    EXPECT_EQ(Row(8, "No"), "  9");
    EXPECT_EQ(Row(0, "Value"), "01:50");  // 110 s, place 9
    std::vector<std::string> dates;
    for (int r = 0; r < 10; ++r)
        if (Row(r, "Value") == "02:30") dates.push_back(Row(r, "Date"));
    // Place 5 holds 150 s too.
    EXPECT_EQ(dates, (std::vector<std::string>{"first", "d5", "second"}));
}

TEST_F(RankRecordTest, ClockTextCountsWholeMinutesAndSeconds) {
    // Beyond any game the conversion to whole seconds would overflow: no text.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"}, {59.9f, "00:59"}, {61.5f, "01:01"}, {3725.0f, "62:05"}, {-3.0f, "00:00"},
        {NAN, "00:00"},  {FLT_MAX, ""},    {INFINITY, ""},   {1e20f, ""},       {-FLT_MAX, "00:00"}};
    for (auto [t, text] : cases) EXPECT_EQ(ClockText(t), text) << t;
}

// Damaged places: a time no game reaches is no record, and a date longer
// than any date is shown as none, told once however often the panel turns.
TEST_F(RankRecordTest, DamagedTimesAreSkippedAndHugeDatesShownAsNone) {
    Put(2, 0, FLT_MAX, "2024-01-01");
    Put(2, 1, INFINITY, "2024-01-02");
    Put(2, 2, 75.0f, std::string(5 * 1024 * 1024, '9'));
    Put(2, 3, 90.0f, "2024-01-04");
    OpenPanel(2);
    EXPECT_EQ(Row(0, "Value"), "01:15");
    EXPECT_EQ(Row(0, "Date"), "");
    EXPECT_EQ(Row(1, "Value"), "01:30");
    EXPECT_EQ(Row(1, "Date"), "2024-01-04");
    EXPECT_EQ(Row(2, "Value"), "");
    Run(8 * 2.55f);  // once round all eight pages, back to Hard
    EXPECT_EQ(Caption(), "Hard");
    EXPECT_EQ(Row(0, "Date"), "");
    int told = 0;
    for (const auto& line : log.Lines()) told += line.find("RecordDate2_2") != std::string::npos;
    EXPECT_EQ(told, 1);
}

// The classic pages, then the modern option's, round again, each for 2.5 s.
TEST_F(RankRecordTest, CyclesThroughClassicThenModernPagesEveryTwoAndAHalfSeconds) {
    OpenPanel(2);
    std::vector<std::string> seen{Caption()};
    for (int k = 0; k < 8; ++k) {
        Run(2.55f);
        seen.push_back(Caption());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Hard", "Expert", "Modern Easy", "Modern Medium", "Modern Hard",
                                              "Modern Expert", "Easy", "Medium", "Hard"}));
}

// Each page reads its own table: a modern time never shows on a classic
// page, nor the other way round. After a modern game its page comes first.
TEST_F(RankRecordTest, ModernPagesShowTheModernTable) {
    Put(1, 0, 80.0f, "classic");
    Put(1, 0, 125.0f, "modern", true);
    Put(1, 1, 65.0f, "modern, faster", true);
    SelectionState::SelModern = true;
    OpenPanel(1);
    EXPECT_EQ(Caption(), "Modern Medium");
    EXPECT_EQ(Row(0, "Value"), "01:05");
    EXPECT_EQ(Row(0, "Date"), "modern, faster");
    EXPECT_EQ(Row(1, "Value"), "02:05");
    EXPECT_EQ(Row(2, "Value"), "");
    EXPECT_EQ(EmptyLine(), "");
    Run(2.55f);
    EXPECT_EQ(Caption(), "Modern Hard");
    EXPECT_EQ(Row(0, "Value"), "");
    EXPECT_EQ(EmptyLine(), "No times yet");
    Run(2 * 2.55f);
    EXPECT_EQ(Caption(), "Easy");
    Run(2.55f);
    EXPECT_EQ(Caption(), "Medium");
    EXPECT_EQ(Row(0, "Value"), "01:20");
    EXPECT_EQ(Row(0, "Date"), "classic");
    EXPECT_EQ(Row(1, "Value"), "");
}

// SelLevel holds a level index after a challenge or relax game; the panel
// then starts with Easy instead of reading a table that does not exist.
TEST_F(RankRecordTest, FirstDifficultyOutsideTheTablesStartsWithEasy) {
    for (int level : {-1, 4, 45}) {
        OpenPanel(level);
        EXPECT_EQ(Caption(), "Easy") << level;
        Run(2.6f);
        EXPECT_EQ(Caption(), "Medium") << level;
    }
}

TEST_F(RankRecordTest, CloseHidesAtOnceAndItStaysHidden) {
    OpenPanel(0);
    EXPECT_EQ(RecordsPanelRequest::Status, 2);
    RecordsPanelRequest::Status = -1;
    Step();
    EXPECT_EQ(RecordsPanelRequest::Status, 0);
    EXPECT_EQ(Obj(MenuPath::RecordPanel)->localScale, Vec3(0));
    Run(6.0f);
    EXPECT_EQ(Obj(MenuPath::RecordPanel)->localScale, Vec3(0));
    EXPECT_FALSE(Shown(std::string(MenuPath::RecordPanel) + "/LevelText"));
}

}  // namespace
}  // namespace twinpath
