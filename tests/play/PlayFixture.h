#pragma once

// A game scene in the in-process engine, driven frame by frame through the
// same input path as a player's: pointer presses and releases fed to the
// InputFeeder at the screen position of what is touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "play/PlayScript.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/GameEngine.h"

namespace twinpath {

// Remembers every key written, so that a rewrite of an equal value shows.
class RecordingStore : public MemoryStore {
public:
    void Commit(StoreChange change) override {
        ++commits;
        class Recording : public StoreView {
        public:
            Recording(MemoryStore& store, std::vector<std::string>& writes) : store_(store), writes_(writes) {}
            std::optional<StoreValue> Read(const std::string& key) override {
                auto it = values_.find(key);
                return it != values_.end() ? std::optional<StoreValue>(it->second) : store_.Read(key);
            }
            void Write(const std::string& key, const StoreValue& value) override {
                writes_.push_back(key);
                values_[key] = value;
            }
            std::map<std::string, StoreValue> values_;

        private:
            MemoryStore& store_;
            std::vector<std::string>& writes_;
        };
        Recording view(*this, writes);
        StoreChange recorded(change.what);
        for (auto& step : change.steps) step(view);
        for (auto& [key, value] : view.values_) recorded.Set(key, value);
        recorded.onStored = std::move(change.onStored);
        MemoryStore::Commit(std::move(recorded));
    }
    bool Wrote(const std::string& key) const { return std::find(writes.begin(), writes.end(), key) != writes.end(); }
    bool WroteAny(const std::string& fragment) const {
        for (auto& k : writes)
            if (k.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> writes;
    int commits = 0;  // store changes made
};

// Remembers what was played: "play <clip>" restarts a source, "shot <clip>
// <volume>" overlaps.
class RecordingAudio : public AudioBackend {
public:
    void Play(AudioSource& source) override { played.push_back("play " + (source.clip ? source.clip->path : "")); }
    void Stop(AudioSource&) override {}
    void PlayOneShot(AudioSource&, const AudioClip& clip, float volume) override {
        played.push_back("shot " + clip.path + " " + std::to_string(volume).substr(0, 4));
    }
    std::vector<std::string> played;
};

class PlayFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override {
        PrepareGameEngine(engine, log);
        engine.SetAudio(&audio);
    }

    // Loads the game scene for the selection; nothing has run yet.
    void LoadGame(int mode, int level, int diff = 0, bool modern = false, bool sound = true) {
        SelectionState::SelChallenge = mode;
        SelectionState::SelLevel = level;
        SelectionState::SelChallDiff = diff;
        SelectionState::SelModern = modern;
        SelectionState::SelSound = sound;
        engine.LoadSceneNow(mode == 2 ? SceneName::MainGameR : SceneName::MainGame);
        Refind();
    }
    void Refind() {
        play = engine.scene().Find(ObjectPath::PlayScript)->GetComponent<PlayScript>();
        board = engine.scene().Find(ObjectPath::Scripts)->GetComponent<MakeCube>();
    }
    // Loads and runs until the clock has started.
    void StartGame(int mode, int level, int diff = 0, bool modern = false, bool sound = true) {
        LoadGame(mode, level, diff, modern, sound);
        RunUntil([&] { return play->view().StartRunFlag; }, 10);
        ASSERT_TRUE(play->view().StartRunFlag);
    }

    // One frame, with the input events `feed` adds.
    template <typename F>
    void Frame(F&& feed) {
        feeder.BeginFrame();
        feed();
        engine.Frame(kStep);
        if (engine.scene().Find(ObjectPath::PlayScript) &&
            engine.scene().Find(ObjectPath::PlayScript)->GetComponent<PlayScript>() != play)
            Refind();
    }
    void Frame() {
        Frame([] {});
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) Frame();
    }
    template <typename P>
    bool RunUntil(P&& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kStep) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Screen position of an object: a UI rect's centre, or a world point
    // projected through the main camera.
    Vec2 ScreenPoint(GameObject* obj) {
        if (auto* rect = obj->GetComponent<RectTransform>()) return rect->ScreenRect().center();
        const Vec3 p = engine.mainCamera()->WorldToScreenPoint(obj->position());
        return Vec2(p.x, p.y);
    }
    // A press in one frame and the release in the next, as a quick tap.
    void TapAt(Vec2 p) {
        Frame([&] {
            feeder.PointerMove(p);
            feeder.PointerDown(p);
        });
        Frame([&] { feeder.PointerUp(p); });
    }
    void Tap(GameObject* obj) { TapAt(ScreenPoint(obj)); }
    void TapPath(const std::string& path) {
        GameObject* obj = engine.scene().Find(path);
        ASSERT_NE(obj, nullptr) << path;
        Tap(obj);
    }
    GameObject* CubeAt(int x, int y) { return board->view().Cells[x][y].Cobj; }

    // Taps the pair the board's pair count remembers, waiting out the
    // board's busy windows; false when the board offers none.
    bool TapRememberedPair() {
        RunUntil([&] { return board->view().BusyTime <= 0 && board->view().RepTime <= 0 && PlayStatus::enPairAmounmt > 0; }, 5);
        if (board->view().enPairHitX1 < 0 || PlayStatus::enPairAmounmt <= 0) return false;
        GameObject* a = CubeAt(board->view().enPairHitX1, board->view().enPairHitY1);
        GameObject* b = CubeAt(board->view().enPairHitX2, board->view().enPairHitY2);
        if (!a || !b) return false;
        Tap(a);
        Run(0.1f);  // past the tap lock-out
        Tap(b);
        return true;
    }
    // Clears the board pair by pair through taps; false when it got stuck.
    bool ClearBoard(float maxSeconds = 400) {
        for (float waited = 0; PlayStatus::CardAmount > 0 && waited < maxSeconds; waited += 0.5f) {
            const int before = PlayStatus::CardAmount;
            if (!TapRememberedPair()) return false;
            Run(0.3f);
            if (PlayStatus::CardAmount >= before) Run(0.2f);
        }
        return PlayStatus::CardAmount == 0;
    }

    bool Shown(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        GameObject* o = engine.scene().Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    Log log;
    RecordingStore store;
    RecordingAudio audio;
    Engine engine{log, store, 7};
    InputFeeder feeder{engine.input};
    PlayScript* play = nullptr;
    MakeCube* board = nullptr;
};

}  // namespace twinpath
