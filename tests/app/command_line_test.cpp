/*
 * Checks how the game reads its command line at two levels. The first tests call the parser in
 * process through Parse and look at the error text and the options it returns, where an empty
 * error means the arguments were accepted. The later ones start the built binary, mostly through a
 * shell, and judge it by its exit status, its stderr, the JSON it dumps, its log and the files in
 * its data folder. Those tests share a fixture that supplies a scratch folder. Several run the
 * game more than once on one data folder, so the order of runs inside a test matters.
 */
#include "app/CommandLine.h"
#include "state/TopTenTable.h"
#include "tests/support/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child gets the environment of the test runner.
extern char** environ;

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// Puts a program name in front, because the parser expects argv as main receives it, with the
// arguments starting at index 1. The vector is taken by value, so the insert does not change the
// caller's list, and the loops below can go on using theirs for messages.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "twinpath");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, GoodArgumentsFillTheOptions) {
    ParseResult r = Parse({"--headless", "--frames", "120", "--fps", "30", "--size", "1080x1920", "--seed", "7",
                           "--start-scene", "MainGame", "--mode", "challenge", "--challenge-diff", "1", "--level",
                           "12", "--style", "4", "--lang", "zh", "--mute", "--dpi", "420", "--gles"});
    // An ASSERT, since the options checked below mean something only if the whole line was
    // accepted.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.fps, 30.0f);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.startScene, "MainGame");
    // Mode names are turned into numbers; challenge is 1.
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.challengeDiff, 1);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.style, 4);
    EXPECT_EQ(o.lang, "zh");
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.dpi, 420.0f);
    // An absent --dpi leaves the option empty instead of filling in a number, so the caller can
    // tell "not given" from a given value.
    EXPECT_FALSE(Parse({}).options.dpi) << "without --dpi the screen says";
    EXPECT_TRUE(o.gles);
}

// Only asks that some reason comes back; the wording is checked by the tests that follow. Besides
// malformed values, the list holds pairs that are refused together: level 4 is a fine number, but
// difficulty ends at 3.
TEST(CommandLineTest, BadArgumentsAreRejectedWithAReason) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-4"},
        {"--fps", "0"},
        {"--size", "540"},
        {"--size", "0x960"},
        {"--mode", "arcade"},
        {"--challenge-diff", "2"},
        {"--style", "5"},
        {"--style", "-1"},
        {"--level", "3x"},
        {"--mode", "difficulty", "--level", "4"},
        {"--mode", "challenge", "--modern"},
        {"--seed", "-1"},
        {"--dpi", "0"},
        {"--dpi", "nan"},
        {"--dpi", "5000"},
        {"stray"},
    };
    for (const auto& args : bad) {
        ParseResult r = Parse(args);
        // Prints at most the first two words, which is enough to find the entry in the list.
        EXPECT_NE(r.error, "") << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
    }
}

// An option that takes a value must not swallow the option after it. If --size took --headless as
// its value, the user would read a complaint about a bad size instead of a missing one.
TEST(CommandLineTest, AMissingValueNamesTheOptionNotTheNextFlag) {
    const char* const valued[] = {"--size",  "--data-dir",       "--seed",  "--lang",   "--frames",
                                  "--fps",   "--start-scene",    "--mode",  "--level",  "--challenge-diff",
                                  "--style", "--script",         "--screenshot", "--dump", "--log", "--dpi",
                                  "--date"};
    for (const char* option : valued) {
        // The message is compared as a whole, so a change to its wording has to be made here too.
        const std::string expected = std::string("twinpath: ") + option + " needs a value (try --help)";
        // Last on the line, or followed by another option (a flag, a valued
        // one, or any other "--" word).
        for (std::vector<const char*> args : std::vector<std::vector<const char*>>{
                 {option}, {option, "--headless"}, {option, "--dump", "x.json"}, {option, "-h"}, {option, "--nope"}}) {
            ParseResult r = Parse(args);
            EXPECT_EQ(r.error, expected) << option << " followed by " << (args.size() > 1 ? args[1] : "nothing");
        }
    }
    // A negative number is a value, not an option.
    EXPECT_EQ(Parse({"--mode", "challenge", "--level", "-1"}).error, "");
}

// The allowed levels depend on two other options: 0 to 3 in difficulty, which is also the mode
// when none is given, 0 to 219 in challenge, 0 to 299 in challenge with --challenge-diff 1, and 0
// to 299 in relax. Challenge alone also takes -1. The parser can therefore judge a level only
// after it has read the whole line: in the case marked "any order", 250 comes before the options
// that allow it and would fail against the default 0 to 3.
TEST(CommandLineTest, LevelsAreCheckedAgainstTheTableOfTheirMode) {
    struct Case {
        std::vector<const char*> args;
        const char* range;  // nullptr: accepted; else a part of the message
    };
    const std::vector<Case> cases = {
        {{"--level", "3"}, nullptr},
        {{"--level", "4"}, "0 to 3"},
        {{"--level", "520"}, "0 to 3"},
        {{"--level", "-1"}, "0 to 3"},
        {{"--level", "99999"}, "0 to 3"},
        {{"--mode", "difficulty", "--level", "0"}, nullptr},
        {{"--mode", "challenge", "--level", "219"}, nullptr},
        {{"--mode", "challenge", "--level", "-1"}, nullptr},  // the layout file
        {{"--mode", "challenge", "--level", "220"}, "0 to 219"},
        {{"--mode", "challenge", "--level", "520"}, "0 to 219"},
        {{"--mode", "challenge", "--level", "-2"}, "0 to 219"},
        {{"--mode", "challenge", "--challenge-diff", "1", "--level", "299"}, nullptr},
        {{"--level", "250", "--challenge-diff", "1", "--mode", "challenge"}, nullptr},  // any order
        {{"--mode", "challenge", "--challenge-diff", "1", "--level", "300"}, "0 to 299"},
        {{"--mode", "relax", "--level", "299"}, nullptr},
        {{"--mode", "relax", "--level", "300"}, "0 to 299"},
        {{"--mode", "relax", "--level", "-1"}, "0 to 299"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        const ParseResult r = Parse(c.args);
        // An accepted line has no message to search, so the two checks below are for refusals
        // alone.
        if (!c.range) {
            EXPECT_EQ(r.error, "") << line;
            continue;
        }
        // The message has to name the option as well as the range, so that the user knows which of
        // several values to change.
        EXPECT_NE(r.error.find("--level"), std::string::npos) << line << "-> " << r.error;
        EXPECT_NE(r.error.find(c.range), std::string::npos) << line << "-> " << r.error;
    }
}

// Each refusal must repeat the option and say what it accepts. The second member of a pair is a
// fragment of that message, not the whole of it.
TEST(CommandLineTest, ARefusedValueSaysWhatTheOptionTakesInPrintableText) {
    const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
        {{"--frames", "ten"}, "from 1 to 100000000"},
        {{"--style", "7"}, "3 symbols, 4 plants"},
        {{"--mode", "arcade"}, "difficulty, challenge or relax"},
        {{"--size", "big"}, "540x960"},
        {{"--challenge-diff", "2"}, "from 0 to 1"},
        {{"--level", "\x1b[2J"}, "whole number"},
    };
    for (const auto& [args, takes] : cases) {
        const ParseResult r = Parse(args);
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(takes), std::string::npos) << r.error;
    }
    // Terminal control bytes from the command line come back escaped.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--level", "\x1b[2J"}, std::vector<const char*>{"\x1b]0;title\x07"}}) {
        // Covers both places where user text is echoed: a bad value after --level and an unknown
        // word standing alone. The raw byte 0x1b must be gone and the four characters \x1b must
        // stand in its place, or printing the error could clear the screen or set the window
        // title.
        const std::string error = Parse(args).error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
    }
}

// Searches the help for fragments only, so its layout may change as long as these meanings stay in
// it.
TEST(CommandLineTest, HelpSaysWhatTheValuesMean) {
    const std::string help = UsageText();
    for (const char* meaning : {"0 mahjong", "1 mahjong with flowers and seasons", "2 gems", "3 symbols", "4 plants",
                                "540x960", "0-219", "0-299", "0 Easy", "3 Expert", "difficulty", "challenge", "relax",
                                "--version", "--log FILE|-", "SDL_VIDEODRIVER=offscreen", "--dpi N"})
        EXPECT_NE(help.find(meaning), std::string::npos) << meaning;
    EXPECT_TRUE(Parse({"--version"}).options.version);
    // With a start position of 0, rfind can match at index 0 or not at all, so this tests that the
    // text begins with the program name.
    EXPECT_EQ(VersionText().rfind("twinpath ", 0), 0u);
}

TEST(CommandLineTest, LangTakesPlatformNamesAndIsoCodes) {
    for (const char* good : {"ChineseSimplified", "ChineseTraditional", "English", "Japanese", "zh", "zh-CN",
                             "zh-TW", "zh_TW", "zh-Hans-CN", "en", "pt-BR", "es-419",
                             "Abcdefghijklmnopqrstuvwxyzabcdefghijklmn"}) {  // 40 letters
        ParseResult r = Parse({"--lang", good});
        EXPECT_EQ(r.error, "") << good;
        // The text is kept exactly as typed, with its case and its "-" or "_" untouched.
        EXPECT_EQ(r.options.lang, good);
    }
    // The long name here has 41 letters, one more than the longest accepted above. The others
    // break the form of a code: a digit in the first part, a part that is empty or has one letter,
    // a dot, a slash or a space. Digits are fine in a later part, as es-419 shows.
    for (const char* bad : {"", "Abcdefghijklmnopqrstuvwxyzabcdefghijklmno", "en1", "e-CN", "zh-", "zh--CN",
                            "zh-C", "zh-CN-Hans-X", "en_US.UTF-8", "../etc", "zh CN", "English2"}) {
        EXPECT_NE(Parse({"--lang", bad}).error, "") << bad;
    }
}

// Accepted days make a round trip: the parsed value, written out again by DateText, must give the
// same text, which would reveal a day shifted by one. The leap years include 2000, divisible by
// 400 and so a leap year, against 1900, which is refused below.
TEST(CommandLineTest, DateTakesDaysTheCalendarHas) {
    for (const char* good : {"2024-05-17", "1970-01-01", "2024-02-29", "2000-02-29", "9999-12-31"}) {
        const ParseResult r = Parse({"--date", good});
        ASSERT_EQ(r.error, "") << good;
        // Must hold before the dereference on the next line.
        ASSERT_TRUE(r.options.date) << good;
        EXPECT_EQ(TopTenTable::DateText(*r.options.date), good);
    }
    EXPECT_FALSE(Parse({}).options.date) << "without --date the system's clock";
    // Two of these have the right length of ten and dashes in the right places but a sign or a
    // space where a digit belongs. Number parsers such as strtol accept both, so the digits have
    // to be checked one by one. 1969-12-31 lies one day before the earliest day taken.
    for (const char* bad : {"", "2024-5-17", "2024/05/17", "17-05-2024", "2024-05-17x", "20240517", "2023-02-29",
                            "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-01-00", "1969-12-31",
                            "+024-05-17", "2024-05- 7", "today"}) {
        const std::string error = Parse({"--date", bad}).error;
        EXPECT_NE(error.find("--date"), std::string::npos) << bad << " -> " << error;
        EXPECT_NE(error.find("YYYY-MM-DD"), std::string::npos) << bad << " -> " << error;
    }
    EXPECT_NE(std::string(UsageText()).find("--date YYYY-MM-DD"), std::string::npos);
}

// Runs the built game and returns its exit status.
int RunGame(const std::string& args) {
    // The arguments reach the shell unquoted, so paths with spaces would be split. Both output
    // streams are dropped; use RunGameKeepingErrors where the message matters.
    const std::string cmd = std::string(TWINPATH_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // system returns a wait status, not an exit code, so it has to be unpacked. -1 stands for a
    // shell that did not exit normally and cannot be mistaken for an exit code, which lies between
    // 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The status starts at -1, the same value that marks a run which did not exit normally.
struct GameOutput {
    int status = -1;
    std::string err;  // what the game wrote to stderr
};

// Runs the built game through the shell (`prefix` may set the environment)
// and keeps its stderr.
GameOutput RunGameKeepingErrors(const std::string& prefix, const std::string& args, const fs::path& errFile) {
    // The prefix is shell text, so it may hold "cd DIR &&" as well as env settings. The
    // redirections belong to the last command and are opened after such a cd, so errFile should be
    // an absolute path. "2>" empties the file first, so one errFile can serve many runs.
    const std::string cmd = prefix + " " + TWINPATH_BINARY + " " + args + " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    GameOutput out;
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after system has returned, when the game has ended and its output is complete.
    std::ifstream in(errFile);
    out.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another. Within one
// test, runs given the same data folder do share their store and log.
class GameRunTest : public ::testing::Test {
protected:
    ScratchDir scratch{"run"};
    // Initialised from scratch, so it must stay declared after it: members are built in the order
    // of declaration.
    const fs::path dir = scratch.path;
};

TEST_F(GameRunTest, HeadlessRunDumpsEverySection) {
    const fs::path dump = dir / "out.json";
    ASSERT_EQ(RunGame("--headless --frames 120 --data-dir " + (dir / "data").string() + " --dump " + dump.string()),
              0);
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Menu");  // the title hands over after 1.5 s
    EXPECT_EQ(j["frame"], 120);
    // A headless run counts time in frames, 60 to the second, so 120 frames are 2.0 s however fast
    // the machine is. Script times in the tests below rest on the same step.
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-9);
    for (const char* section : {"selection", "play", "objects", "texts", "store", "log"})
        EXPECT_TRUE(j.contains(section)) << section;
    EXPECT_EQ(j["selection"]["SelStyle"], 0);
}

// The dump says where to touch a tile or a button; a driver that sees only
// the screen (the browser tests) taps there through the real input path.
TEST_F(GameRunTest, DumpedScreenPointsTouchWhatTheyName) {
    // Used for both runs. The seed, mode and level are fixed so that the second run deals the same
    // board and the points read from the first still fit.
    const std::string board = "--headless --seed 7 --start-scene MainGame --mode difficulty --level 0 --data-dir " +
                              (dir / "data").string();
    const fs::path dump = dir / "out.json";
    ASSERT_EQ(RunGame(board + " --frames 600 --dump " + dump.string()), 0);
    nlohmann::json j = nlohmann::json::parse(std::ifstream(dump));
    const nlohmann::json& screen = j["screen"];
    // Holds the two cells of the hinted pair as four numbers: the first two locate one cell, the
    // last two the other.
    const nlohmann::json& hit = j["board"]["enPairHit"];
    std::vector<nlohmann::json> points;
    // A cell's first two entries are its position and its fifth is the name under which the screen
    // section lists its tile. Matching both halves of the hint therefore gives two points.
    for (const nlohmann::json& cell : j["board"]["cells"])
        if ((cell[0] == hit[0] && cell[1] == hit[1]) || (cell[0] == hit[2] && cell[1] == hit[3]))
            points.push_back(screen["tiles"].at(cell[4].get<std::string>()));
    ASSERT_EQ(points.size(), 2u) << "the hinted pair: " << hit.dump();
    points.push_back(screen["buttons"].at("MenuPanel/Canvas/BottomObjects/PbHint"));
    // Counts before any touch, to be compared with those after the second run.
    const int tiles = j["play"]["CardAmount"], hints = j["play"]["HintCount"];

    const fs::path script = dir / "touch.txt";
    {
        // Point i goes down at 10 + i seconds and up 0.1 s later, so the tiles are touched at 10
        // and 11 s and the hint button at 12 s. The first run's 600 frames end at 10 s, so the
        // touches start where its dump was taken, and 800 frames, about 13.3 s, leave time for the
        // last. The block closes the file before the game reads it.
        std::ofstream out(script);
        for (std::size_t i = 0; i < points.size(); ++i)
            out << 10 + i << " pointer down " << points[i][0] << " " << points[i][1] << "\n"
                << 10.1 + i << " pointer up " << points[i][0] << " " << points[i][1] << "\n";
    }
    // The second run must start from the same empty store as the first, or saved state could
    // change the board or the hint count.
    fs::remove_all(dir / "data");
    ASSERT_EQ(RunGame(board + " --frames 800 --script " + script.string() + " --dump " + dump.string()), 0);
    // Reusing j replaces the document that screen and hit refer to, so neither may be used from
    // here on. The points and the two counts are copies.
    j = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(j["play"]["CardAmount"], tiles - 2) << "the two tiles at their points are a pair, taken away";
    EXPECT_EQ(j["play"]["HintCount"], hints - 1) << "the hint button at its point was pressed";
}

TEST_F(GameRunTest, RecordsAreDatedWithTheDayGiven) {
    const fs::path dump = dir / "out.json";
    // The date is written when a game is won, so the demo needs a seed and enough frames to win:
    // 8000 frames are about 133 s of play.
    ASSERT_EQ(RunGame("--headless --demo --seed 3 --frames 8000 --date 2030-10-09 --start-scene MainGame --mode "
                      "difficulty --level 0 --data-dir " +
                      (dir / "data").string() + " --dump " + dump.string()),
              0);
    std::ifstream in(dump);
    const nlohmann::json store = nlohmann::json::parse(in)["store"];
    // Guards the next line too: operator[] on a const JSON object must not be given a key that is
    // missing.
    ASSERT_TRUE(store.contains("RecordDate0_0")) << "the demo won no game: " << store.dump();
    EXPECT_EQ(store["RecordDate0_0"], "2030-10-09");
}

// The bad line is due at 1.0 s, but 10 frames end after about 0.17 s. A refusal therefore proves
// that the whole script is read before the run starts, not line by line as its times come up.
TEST_F(GameRunTest, BadScriptStopsBeforeAnythingRuns) {
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "0.5 tap PbHint\n1.0 fly away\n";
    const fs::path dump = dir / "out.json";
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + (dir / "data").string() + " --script " +
                      script.string() + " --dump " + dump.string()),
              2);
    // The missing dump shows that the run stopped before its end, not merely that it reported an
    // error.
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_EQ(RunGame("--frames nine"), 2);
    EXPECT_EQ(RunGame("--headless --frames 1 --start-scene Nowhere --data-dir " + (dir / "data").string()), 2);
}

TEST_F(GameRunTest, LanguageNamesRunAndAMissingValueExitsWithTwo) {
    const std::string data = " --data-dir " + (dir / "data").string();
    EXPECT_EQ(RunGame("--headless --frames 1 --lang ChineseTraditional" + data), 0);
    EXPECT_EQ(RunGame("--headless --frames 1 --lang zh-TW" + data), 0);
    // Here --headless stands where the language should be. It must count as a missing value and
    // give status 2, not be taken as a language name.
    EXPECT_EQ(RunGame("--frames 1 --lang --headless" + data), 2);
}

// Every name and code of Chinese that --help promises gives the Chinese help
// picture: the menu copies the flag the start-up controller sets from it.
TEST_F(GameRunTest, ChineseLanguageCodesAndNamesGiveTheChineseHelp) {
    const fs::path dump = dir / "out.json";
    struct Case {
        const char* lang;
        bool chinese;
    };
    const Case cases[] = {{"zh", true},      {"zh-CN", true},   {"zh_TW", true},  {"zh-Hant-HK", true},
                          {"ChineseSimplified", true},          {"ChineseTraditional", true},
                          {"en", false},     {"English", false}, {"ja-JP", false}};
    // The cases share one data folder and those expecting false come last, so a flag carried over
    // from an earlier run would show up as a failure.
    for (const Case& c : cases) {
        // Adds the language to each failure message in this pass of the loop.
        SCOPED_TRACE(c.lang);
        ASSERT_EQ(RunGame(std::string("--headless --frames 2 --lang ") + c.lang + " --data-dir " +
                          (dir / "data").string() + " --dump " + dump.string()),
                  0);
        std::ifstream in(dump);
        EXPECT_EQ(nlohmann::json::parse(in)["ads"]["LangZhFlag"], c.chinese);
    }
}

// --style is a choice as the menu's: the menu shows it, the games of the run
// deal it, and it is kept for later runs, with the sound as it was.
TEST_F(GameRunTest, AStyleGivenShowsOnTheMenuAndInTheGamesAndIsKept) {
    const std::string data = " --data-dir " + (dir / "data").string();
    const fs::path dump = dir / "out.json";
    // Reads the dump afresh on each call, since each run overwrites the same file.
    auto state = [&] {
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    };
    // Finds which style button of the menu is active. With only PbStyle3 active it gives 3; with 1
    // and 3 active it goes from 1 to -2 and stays there; with none it stays -1. Neither negative
    // value can equal an expected style.
    auto styleShown = [](const nlohmann::json& j) {
        int shown = -1;
        for (const auto& o : j["objects"])
            for (int s = 0; s < 5; ++s)
                if (o["path"] == "MenuPanel/Canvas/MainMenu/PbStyle" + std::to_string(s) && o["active"] == true)
                    shown = shown == -1 ? s : -2;  // -2: more than one
        return shown;
    };

    // From the title to the menu.
    ASSERT_EQ(RunGame("--headless --frames 120 --style 3" + data + " --dump " + dump.string()), 0);
    nlohmann::json j = state();
    ASSERT_EQ(j["scene"], "Menu");
    EXPECT_EQ(styleShown(j), 3);
    EXPECT_EQ(j["selection"]["SelStyle"], 3);
    // The selection is what this run uses and the store is what later runs load, so both are
    // checked.
    EXPECT_EQ(j["store"]["SelStyle"], 3);
    EXPECT_EQ(j["store"]["SelSound"], 2) << "the sound as it was: on";

    // Muted on the menu, then a game from a menu that starts the run.
    const fs::path script = dir / "play.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete when
    // the game opens it. The run below has 150 frames, or 2.5 s, which leaves a second after the
    // last press, and starts on the menu, so there is no title to wait for.
    std::ofstream(script) << "0.3 press MenuPanel/Canvas/MainMenu/PbSoundOn\n"
                             "0.9 press MenuPanel/Canvas/MainMenu/PbClassic\n"
                             "1.5 press MenuPanel/Canvas/SubMenu4/PbEasy\n";
    ASSERT_EQ(RunGame("--headless --frames 150 --start-scene Menu --style 2 --script " + script.string() + data +
                      " --dump " + dump.string()),
              0);
    j = state();
    ASSERT_EQ(j["scene"], "MainGame");
    EXPECT_EQ(j["selection"]["SelStyle"], 2);
    EXPECT_EQ(j["store"]["SelStyle"], 2);
    // In the store 1 is muted and 2 is on, while the selection in the dump holds a plain true or
    // false.
    EXPECT_EQ(j["store"]["SelSound"], 1);

    // A later run without it keeps the style chosen last, and the sound.
    ASSERT_EQ(RunGame("--headless --frames 120" + data + " --dump " + dump.string()), 0);
    j = state();
    // The last choice, 2 from the second run, must win over the 3 of the first.
    EXPECT_EQ(styleShown(j), 2);
    EXPECT_EQ(j["selection"]["SelStyle"], 2);
    EXPECT_EQ(j["store"]["SelSound"], 1);
    EXPECT_EQ(j["selection"]["SelSound"], false);
}

TEST_F(GameRunTest, RefusalsNameTheReasonAndRunNothing) {
    const std::string data = " --data-dir " + (dir / "data").string();
    const fs::path err = dir / "err.txt";
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // Each path is wrong in its own way, and the message must carry that particular reason.
    // /dev/zero can be opened but never ends, so the game has to refuse it by file type instead of
    // trying to read it through.
    const std::vector<Case> cases = {
        {"--headless --script " + dir.string(), 2, "is a folder"},
        {"--headless --script " + (dir / "none.txt").string(), 2, "No such file or directory"},
        {"--headless --script /dev/zero", 2, "not a regular file"},
        {"--headless --dump " + (dir / "no" / "such" / "out.json").string(), 2, "No such file or directory"},
        {"--headless --dump " + dir.string(), 2, "Is a directory"},
        {"--headless --log " + (dir / "no" / "x.log").string(), 2, "No such file or directory"},
        {"--headless --screenshot " + (dir / "x.png").string(), 2, "needs a window"},
        {"--headless --start-scene MainGame --mode challenge --level 520", 2, "0 to 219"},
    };
    for (const Case& c : cases) {
        const GameOutput out = RunGameKeepingErrors("", c.args + data, err);
        EXPECT_EQ(out.status, c.status) << c.args;
        EXPECT_NE(out.err.find(c.says), std::string::npos) << c.args << " -> " << out.err;
        // One newline means one line of message: the reason, without usage text or further errors
        // after it.
        EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
    }
    // A new store would be created in the data folder, so its absence shows that the refusal came
    // first.
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "a refused run touched the store";
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(GameRunTest, AFolderOrLogThatCannotBeUsedStopsTheRunBeforeItStarts) {
    const fs::path file = dir / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path readOnly = dir / "read-only";
    fs::create_directories(readOnly);
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path readOnlyLog = dir / "read-only.log";
    std::ofstream(readOnlyLog) << "";
    fs::permissions(readOnlyLog, fs::perms::owner_read);
    const std::string data = " --data-dir " + (dir / "data").string();
    // With both variables gone there is no place from which to derive a default data folder.
    const std::string noHome = "env -u HOME -u XDG_DATA_HOME";
    struct Case {
        std::string environment, args;
        std::vector<const char*> says;
        bool asRoot = true;  // false: root writes where permissions say no
    };
    // Among the less obvious cases, /dev/full opens without complaint and fails on writing, so the
    // log has to be tried with a real write before the run. A relative XDG_DATA_HOME is passed
    // over and HOME is looked at next, which is why its message speaks of HOME.
    const std::vector<Case> cases = {
        {"", "--data-dir " + file.string(), {"--data-dir", "a-file", "it is a file, not a folder"}},
        {"", "--data-dir " + (file / "sub").string(), {"--data-dir", "cannot create it: Not a directory"}},
        {"", "--data-dir " + (readOnly / "sub").string(), {"--data-dir", "Permission denied"}, false},
        {"", "--data-dir " + readOnly.string(), {"--data-dir", "cannot write in it: Permission denied"}, false},
        {"", "--log " + dir.string() + data, {"--log", "Is a directory"}},
        {"", "--log /dev/full" + data, {"--log", "/dev/full", "No space left on device"}},
        {"", "--log " + readOnlyLog.string() + data, {"--log", "Permission denied"}, false},
        {"", "--log " + (file / "x.log").string() + data, {"--log", "Not a directory"}},
        {noHome, "", {"HOME is not set", "pass --data-dir DIR"}},
        {"env -u HOME XDG_DATA_HOME=relative/share", "", {"HOME is not set", "pass --data-dir DIR"}},
        {"env -u XDG_DATA_HOME HOME=relative", "", {"HOME is not an absolute path", "pass --data-dir DIR"}},
        {"env XDG_DATA_HOME=" + file.string(), "", {"a-file/TwinPath", "Not a directory", "pass --data-dir DIR"}},
        // A folder that is given wins over a home that is not there.
        {noHome, "--data-dir " + file.string(), {"--data-dir", "it is a file, not a folder"}},
    };
    // Root is not held back by permission bits, so the cases that count on a denial would not be
    // refused and are skipped.
    const bool root = ::geteuid() == 0;
    // Run in a folder of its own: nothing may land there.
    const fs::path here = dir / "here";
    fs::create_directories(here);
    const fs::path err = dir / "err.txt";
    for (const Case& c : cases) {
        if (root && !c.asRoot) continue;
        // Without a display too: a bad command line is exit 2, not the
        // missing display's 1.
        for (const char* run : {"--headless --frames 5", "--frames 5"}) {
            const std::string what = c.environment + " " + run + " " + c.args;
            // The case's own environment comes last, directly before the binary. It may be empty
            // or start with a second env, which then runs inside the first. The cd comes ahead of
            // both, so a file written to a relative path would land in the watched folder.
            const GameOutput out = RunGameKeepingErrors(
                "cd " + here.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.environment,
                std::string(run) + " " + c.args, err);
            EXPECT_EQ(out.status, 2) << what << " -> " << out.err;
            for (const char* part : c.says) EXPECT_NE(out.err.find(part), std::string::npos) << what << " -> " << out.err;
            EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << what << " -> " << out.err;
        }
    }
    // Catches a fallback to the current folder when no usable home is found.
    EXPECT_TRUE(fs::is_empty(here)) << "a refused run wrote into the current folder";
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.db")) << "a refused run touched the store";
    // Deleting anything inside a folder needs write permission on it, so the permissions are given
    // back before the scratch folder goes.
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST_F(GameRunTest, AClosedTerminalNeitherKillsTheRunNorStopsIt) {
    // The game's stderr is a pipe; the test reads one line and closes it,
    // as `twinpath --log - | head -1` does, while the demo goes on logging.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const fs::path dump = dir / "out.json";
    const std::vector<std::string> argv = {TWINPATH_BINARY, "--headless", "--demo", "--seed", "3", "--frames", "12000",
                                           "--start-scene", "MainGame", "--log", "-", "--data-dir",
                                           (dir / "data").string(), "--dump", dump.string()};
    // posix_spawn wants an array of char pointers ended by a null. The strings stay owned by argv,
    // which must not change or go away while these pointers are in use.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, fds[1], 2);
    // The child must not keep the reading end. If it did, the pipe would still have a reader after
    // the test closes its own, and the game's writes would never fail.
    posix_spawn_file_actions_addclose(&files, fds[0]);
    posix_spawn_file_actions_addclose(&files, fds[1]);
    // The signal at its default, as in a shell, whatever this runner set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The set takes effect only together with the flag on the next line. Without it the child
    // could inherit an ignored SIGPIPE, and the test would pass even if the game did nothing about
    // the signal.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t game = -1;
    const int spawned = posix_spawn(&game, args[0], &files, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    ::close(fds[1]);
    // Checked after the clean-up above, so a failed spawn does not leave the actions and
    // attributes behind.
    ASSERT_EQ(spawned, 0);
    std::string first;
    // Reads one byte at a time, to stop exactly at the first newline. The test has already closed
    // its own writing end, so if the game dies without a word the read reports the end of the pipe
    // and the loop finishes instead of hanging.
    for (char c; ::read(fds[0], &c, 1) == 1 && c != '\n';) first += c;
    ::close(fds[0]);
    EXPECT_NE(first, "");

    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    // A game killed by SIGPIPE ends up here, and the message gives the signal's number.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The whole run, to its last frame and its dump.
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump: the run did not shut down normally";
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frame"], 12000);
    // Falls back to 0 when the key is missing, so a demo without a win fails the check instead of
    // throwing.
    EXPECT_GT(j["store"].value("RecordAllCount", 0), 0) << "the demo won nothing after the terminal closed";
}

TEST_F(GameRunTest, WithoutADisplayAWindowedRunSaysSoAndStops) {
    const fs::path err = dir / "err.txt";
    // XDG_RUNTIME_DIR goes too, because a Wayland client can find a default socket there without
    // WAYLAND_DISPLAY. The frame count would keep a running game busy far beyond ten seconds;
    // timeout would then stop it and report 124, so a status of 1 shows that the game gave up by
    // itself.
    const GameOutput out = RunGameKeepingErrors(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER timeout 10",
        "--frames 100000000 --data-dir " + (dir / "data").string(), err);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("no display"), std::string::npos) << out.err;
    EXPECT_NE(out.err.find("--headless"), std::string::npos) << out.err;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
}

TEST_F(GameRunTest, TheTerminalShowsWarningsAndTheLogFileEverything) {
    const fs::path data = dir / "data";
    const fs::path err = dir / "err.txt";
    const std::string board = "--headless --frames 30 --start-scene MainGame --mode challenge --level 3 --data-dir " +
                              data.string();
    // A board start logs its own lines; none of them is a warning.
    GameOutput out = RunGameKeepingErrors("", board, err);
    EXPECT_EQ(out.status, 0);
    // Nothing at all may appear on the terminal, so a new warning at the start of a normal board
    // fails here.
    EXPECT_EQ(out.err, "");
    std::ifstream log(data / "twinpath.log");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("InitPathVal"), std::string::npos) << logged;

    // Everything on the terminal when asked for.
    out = RunGameKeepingErrors("", board + " --log -", err);
    EXPECT_NE(out.err.find("InitPathVal"), std::string::npos) << out.err;

    // A damaged store is a warning: the terminal shows it.
    std::ofstream(data / "settings.db", std::ios::trunc) << "not a database, but long enough to look like one....";
    // SQLite keeps recent changes in these side files. They belong to the old database and must
    // not be left beside the damaged one. Removing a file that is not there is no error.
    fs::remove(data / "settings.db-wal");
    fs::remove(data / "settings.db-shm");
    out = RunGameKeepingErrors("", board, err);
    // A damaged store is reported but does not end the run, unlike the refusals above with their
    // status of 2.
    EXPECT_EQ(out.status, 0);
    EXPECT_NE(out.err.find("damaged"), std::string::npos) << out.err;
    // The log of the run before stays beside the new one.
    std::ifstream before(data / "twinpath.log.1");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(before), std::istreambuf_iterator<char>()).find("InitPathVal"),
              std::string::npos);
}

TEST_F(GameRunTest, TheContextIsChosenByOptionOrEnvironmentAndFallsBackToEs) {
    struct Case {
        std::string environment, args;
        const char* terminalSays;  // nullptr: nothing on the terminal
        bool es;
    };
    // Desktop OpenGL is the default, and either --gles or TWINPATH_GL=es asks for ES. An unknown
    // TWINPATH_GL brings a warning and leaves the default in place. The last case asks for nothing
    // special and reaches ES because the desktop context cannot be made.
    const std::vector<Case> cases = {
        {"", "", nullptr, false},
        {"", "--gles", nullptr, true},
        {"TWINPATH_GL=es", "", nullptr, true},
        {"TWINPATH_GL=desktop", "", nullptr, false},
        {"TWINPATH_GL=vulkan", "", "TWINPATH_GL is neither es nor desktop", false},
        // Mesa refuses a 3.3 core context when told it has only 3.1.
        {"MESA_GL_VERSION_OVERRIDE=3.1", "", "falling back to OpenGL ES 3.0", true},
    };
    const fs::path err = dir / "err.txt";
    for (const Case& c : cases) {
        const fs::path data = dir / "data";
        // The log and the picture of the case before must be gone, or the checks below could pass
        // on old files.
        fs::remove_all(data);
        const fs::path picture = dir / "x.png";
        fs::remove(picture);
        // The GL driver's allocations outlive the run, past the leak checker.
        const GameOutput out = RunGameKeepingErrors(
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + c.environment,
            "--frames 3 --mute --start-scene MainGame --screenshot " + picture.string() + " " + c.args +
                " --data-dir " + data.string(),
            err);
        std::ifstream log(data / "twinpath.log");
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        const std::size_t context = logged.find("OpenGL context: ");
        // With neither a context line nor a picture, the machine is taken to have no usable
        // OpenGL, and the skip ends the whole test, not just this case. If the picture is there
        // but the line is missing, the test goes on and fails below.
        if (context == std::string::npos && !fs::exists(picture)) GTEST_SKIP() << "no OpenGL here: " << out.err;
        const std::string what = c.environment + " " + c.args;
        EXPECT_EQ(out.status, 0) << what << ": " << out.err;
        EXPECT_TRUE(fs::exists(picture)) << what;
        ASSERT_NE(context, std::string::npos) << what << ": " << logged;
        // 26 is the length of the text compared, including its last space, and must change along
        // with it. The comparison gives true for an ES context and false for a desktop one, which
        // is then held against what the case expects.
        EXPECT_EQ(logged.compare(context, 26, "OpenGL context: OpenGL ES ") == 0, c.es) << what << ": " << logged;
        // Cases without a text demand a silent terminal, so choosing a context in a valid way must
        // not cause a warning.
        if (c.terminalSays)
            EXPECT_NE(out.err.find(c.terminalSays), std::string::npos) << what << ": " << out.err;
        else
            EXPECT_EQ(out.err, "") << what;
    }
}

}  // namespace
}  // namespace twinpath
