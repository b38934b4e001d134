#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UiFocus.h"

namespace twinpath {

struct FrameTime {
    float deltaTime = 0.0f;  // seconds of the current frame
    double time = 0.0;       // seconds since the run started
    long frameCount = 0;
    // Seconds run outside pauses (the app in the background, a full-screen
    // ad over the game). Game clocks read this so a phone call or an ad
    // costs the player no time.
    double gameTime = 0.0;
};

// Sound output; the backend implements it. The default one plays nothing and
// remembers the requests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume) = 0;
    // The app left the screen (true) or came back: what plays holds and
    // goes on from where it stopped; nothing new starts meanwhile.
    virtual void SetPaused(bool) {}
    // Frees the loaded sounds that neither play now nor belong to one of
    // `clipsInUse` (files); a freed sound loads again when next played.
    virtual void ReleaseUnused(const std::set<std::string>&) {}
};

class SilentAudio : public AudioBackend {
public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource&) override {}
    void PlayOneShot(AudioSource&, const AudioClip& clip, float) override { played.push_back(clip.path); }
    std::vector<std::string> played;
};

struct RaycastHit {
    GameObject* object = nullptr;
    float distance = 0.0f;
    Vec3 point{0};
    explicit operator bool() const { return object != nullptr; }
};

using SceneBuilder = std::function<void(Engine&)>;

// The small engine the game runs on: the loaded scene, scene switching, the
// frame loop, and the services (time, input, random, resources, store, log,
// audio, screen) every behaviour reaches through it.
class Engine {
public:
    Engine(Log& log, KeyValueStore& store, std::uint32_t seed = 5489u);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log;
    KeyValueStore& store;
    Random random;
    Resources resources;
    InputState input;
    FrameTime time;
    Vec2 screenSize{540, 960};
    // Dots per inch of the screen's pixels, from the platform or --dpi (the
    // default where neither knows): what turns pixels into millimetres.
    static constexpr float DefaultScreenDpi = 160.0f;
    float screenDpi = DefaultScreenDpi;
    std::string systemLanguage = "en";
    // A fixed moment the game takes for now (--date), so that what it dates
    // reads the same on any day; empty: the system's clock.
    std::optional<std::time_t> fixedNow;
    std::time_t Now() const { return fixedNow ? *fixedNow : std::time(nullptr); }

    AudioBackend& audio() { return *audio_; }
    void SetAudio(AudioBackend* audio) { audio_ = audio ? audio : &silent_; }

    // ---- scenes ----
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Applied at the end of the current frame. Unknown names log and change
    // nothing.
    void LoadScene(const std::string& name);
    // Loads at once; for start-up and tests, never from inside a frame.
    void LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Counts scene loads, so a reload of the same scene can be told apart.
    long sceneLoads() const { return sceneLoads_; }
    const std::string& pendingSceneName() const { return pendingScene_; }
    Scene& scene() { return scene_; }

    // ---- objects ----
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr) {
        return scene_.CreateObject(name, parent);
    }
    // Instantiates the prefab at `path` with the given world pose; null and a
    // log line when the path is unknown.
    GameObject* Instantiate(const std::string& path, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Destroy now (delay 0) or once `delay` seconds have run.
    void Destroy(GameObject* obj, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* obj);

    // The UI element a press at screen point p lands on: the last drawn
    // shown picture or button under p on the highest canvas that takes
    // presses now (while paused, only those active while paused). Null where
    // no UI covers p, which is where the world behind gets the press.
    GameObject* UiObjectAt(Vec2 p) const;
    // The button that takes a press at p: that element's own button or its
    // nearest parent's; null where the topmost element belongs to no button
    // (a panel, a bar, a banner) or nothing covers p.
    Button* ButtonAt(Vec2 p) const;

    // Keyboard focus over the buttons of whatever screen is up.
    UiFocus uiFocus{*this};

    Camera* mainCamera() const;
    // First box collider hit by the ray within maxDistance.
    RaycastHit Raycast(const Ray& ray, float maxDistance) const;

    // ---- frame loop ----
    // One frame: UI pointer events, start of new behaviours, every update,
    // every gui, due delayed destroys, then a requested scene switch.
    void Frame(float deltaTime, double now);
    void Frame(float deltaTime) { Frame(deltaTime, time.time + deltaTime); }

    // Seconds from the end of this frame during which frames would change
    // nothing unless input comes: a still screen's frame loop sleeps that
    // long. 0 while anything moves, input is held, a scene is about to load
    // or something asked to stay awake; forever when only input would wake
    // the game. Forgets the requests to stay awake.
    double IdleSeconds();
    // The next frame is needed whatever the behaviours say (a script or the
    // demo feeding input).
    void StayAwake() { stayAwake_ = true; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Pausing. While any reason holds, only behaviours with runsWhilePaused
    // get their start, update and gui calls, only canvases with
    // activeWhilePaused take pointer presses, gameTime stands still and
    // delayed destroys wait.
    void SetPaused(const std::string& reason, bool on);
    bool paused() const { return !pauseReasons_.empty(); }
    bool pausedFor(const std::string& reason) const { return pauseReasons_.count(reason) > 0; }
    // Some reason other than `reason` holds (an ad over a paused game).
    bool pausedBesides(const std::string& reason) const {
        return pauseReasons_.size() > pauseReasons_.count(reason);
    }

    // Application state notifications from the platform; the background
    // pauses the game (reason "background").
    void NotifyBackground(bool background);
    int AddBackgroundListener(std::function<void(bool)> fn);
    void RemoveBackgroundListener(int id);
    // Low memory: the sounds that no audio source of the scene holds and
    // nothing plays are freed.
    void ReleaseUnusedSounds();

    // Called by GameObject::AddComponent.
    void OnBehaviourAdded(Behaviour* b);

    // A message that no behaviour of its object handles is legal, so a
    // misspelt name fails silently. Test programs switch this on at start
    // (for every engine they make): then each such message name is logged
    // once per engine. The game leaves it off.
    static void SetLogUnreceivedMessages(bool on) { logUnreceivedMessages_ = on; }
    static bool logUnreceivedMessages() { return logUnreceivedMessages_; }
    // Called by GameObject::SendMessage when nothing received the message.
    void NoteUnreceivedMessage(const std::string& name, const GameObject& target);

private:
    void RunAwake(Behaviour* b);
    void DispatchPointerToButtons();
    void RunDueDestroys();
    void DestroyNow(GameObject* obj);
    void RunOnDestroy(GameObject& obj);

    Scene scene_;
    SilentAudio silent_;
    AudioBackend* audio_ = &silent_;
    std::map<std::string, SceneBuilder> builders_;
    std::string activeScene_;
    std::string pendingScene_;
    bool stayAwake_ = false;
    bool building_ = false;
    std::vector<Behaviour*> pendingAwake_;
    struct DelayedDestroy {
        GameObject* obj;
        double due;
    };
    std::vector<DelayedDestroy> delayed_;
    Button* pressedButton_ = nullptr;
    bool quitRequested_ = false;
    long sceneLoads_ = 0;
    std::set<std::string> pauseReasons_;
    std::map<int, std::function<void(bool)>> backgroundListeners_;
    int nextListenerId_ = 1;
    static inline bool logUnreceivedMessages_ = false;
    std::set<std::string> unreceivedLogged_;
};

}  // namespace twinpath
