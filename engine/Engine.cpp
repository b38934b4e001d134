/*
 * Runs the game's frame loop and owns the scene, its switching, object destruction, pausing and
 * input picking. Frame sets the clocks, sends pointer events to buttons, then starts and updates
 * behaviours, and leaves delayed destroys and a requested scene load to the end, when no behaviour
 * is being called. Work that may call back into game code is first moved or copied out of the
 * shared lists, so that handlers can add to those lists. IdleSeconds mirrors what Frame would do,
 * so a new source of change in one needs its counterpart in the other.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace twinpath {

void SilentAudio::Play(AudioSource& source) {
    if (source.clip) played.push_back(source.clip->path);
}

Engine::Engine(Log& l, KeyValueStore& s, std::uint32_t seed)
    : log(l), store(s), random(seed), resources(l), scene_(*this) {}

Engine::~Engine() {
    // The destructor's body runs before the members go, so handlers can still use the services the
    // engine owns.
    for (auto& o : scene_.objects_)
        if (!o->destroyed()) RunOnDestroy(*o);
}

// OnDestroy pairs with Awake: a behaviour that never woke gets no call.
void Engine::RunOnDestroy(GameObject& obj) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < obj.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(obj.components_[i].get()); b && b->awoken_) b->OnDestroy();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log.Warn("Scene not found: \"" + name + "\"");
        return;
    }
    // Only the name is kept, so the last request made in a frame wins.
    pendingScene_ = name;
}

void Engine::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log.Warn("Scene not found: \"" + name + "\"");
        return;
    }
    // Cleared before any handler, builder or Awake runs, so a scene one of them requests stays
    // pending and loads at the end of a later frame.
    pendingScene_.clear();
    pressedButton_ = nullptr;
    uiFocus.Reset();
    // Delayed destroys hold plain pointers, so those for objects about to be unloaded must go
    // first. Entries stay where the object or one of its parents is persistent.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedDestroy& d) {
                                      for (const GameObject* o = d.obj; o; o = o->parent())
                                          if (o->persistent()) return false;
                                      return true;
                                  }),
                   delayed_.end());
    // Every object that goes hears of it while all of them still exist.
    {
        std::vector<GameObject*> going;
        for (auto& o : scene_.objects_) {
            if (o->destroyed()) continue;
            bool kept = false;
            for (const GameObject* p = o.get(); p && !kept; p = p->parent()) kept = p->persistent();
            if (!kept) going.push_back(o.get());
        }
        for (GameObject* o : going) RunOnDestroy(*o);
    }
    scene_.UnloadExceptPersistent();
    activeScene_ = name;
    ++sceneLoads_;
    // Awake runs once the whole scene is built, so behaviours may look up
    // objects created after them.
    building_ = true;
    it->second(*this);
    building_ = false;
    std::vector<Behaviour*> awake;
    // The list is taken over and building_ is already off, so a behaviour added during an Awake
    // wakes at once instead of growing the list being walked.
    awake.swap(pendingAwake_);
    for (Behaviour* b : awake) RunAwake(b);
}

void Engine::OnBehaviourAdded(Behaviour* b) {
    if (building_)
        pendingAwake_.push_back(b);
    else
        RunAwake(b);
}

void Engine::NoteUnreceivedMessage(const std::string& name, const GameObject& target) {
    // The switch is tested first, so a name met while logging is off isn't marked as logged.
    if (!logUnreceivedMessages_ || !unreceivedLogged_.insert(name).second) return;
    log.Write("Message \"" + name + "\" to \"" + target.Path() + "\" has no receiver (logged once per name)");
}

void Engine::RunAwake(Behaviour* b) {
    if (b->awoken_) return;
    // Set before the call, so a nested request to wake the same behaviour does nothing.
    b->awoken_ = true;
    b->Awake();
}

GameObject* Engine::Instantiate(const std::string& path, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    const PrefabFactory* factory = resources.FindPrefab(path);
    if (!factory) return nullptr;
    // Outside a scene build, behaviours the factory adds wake during this call, before the pose
    // below is set; their Awake can't rely on the final position.
    GameObject* obj = (*factory)(*this, parent);
    if (!obj) return nullptr;
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    return obj;
}

void Engine::DestroyNow(GameObject* obj) {
    // Makes a second destroy of the same object harmless, such as a delayed one coming due after a
    // direct one.
    if (!obj || obj->destroyed_) return;
    if (obj->parent_)
        obj->parent_->RemoveChild(obj);
    else
        scene_.Detach(obj);
    // The subtree goes with it; handlers run once the whole subtree is gone.
    std::vector<GameObject*> gone;
    // Walks the subtree without recursion, parents before their children. Everything is marked
    // before the first handler runs, so a handler that destroys another member of the subtree
    // returns early above.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        gone.push_back(o);
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    for (GameObject* o : gone) RunOnDestroy(*o);
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed()) return;
    if (delay <= 0.0f) {
        DestroyNow(obj);
        return;
    }
    // Due times use gameTime, which stands still in pauses: 0.5 seconds asked for at 12.0 falls
    // due at 12.5 however long a pause lasts.
    delayed_.push_back({obj, time.gameTime + delay});
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    // The mark goes on the root, and scene loads look for it up the parents, so the whole tree
    // stays, not just obj.
    obj->persistent_ = true;
}

Camera* Engine::mainCamera() const {
    Camera* found = nullptr;
    scene_.ForEach([&](GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Camera>(); c && c->isMain) found = c;
    });
    return found;
}

namespace {
// Slab test of a ray against an axis-aligned box in the box's own space.
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, float& tHit) {
    // t0..t1 is the stretch of the ray inside all slabs so far. From z = -5 along +z, a box from
    // -0.5 to 0.5 leaves 4.5..5.5, so the hit is at 4.5; an empty stretch is a miss.
    float t0 = -std::numeric_limits<float>::infinity();
    float t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab would divide by almost zero. It either misses outright or
        // puts no limit on t.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    // The box lies wholly behind the origin.
    if (t1 < 0) return false;
    tHit = t0 >= 0 ? t0 : 0.0f;  // origin inside the box hits at 0
    return true;
}
}  // namespace

RaycastHit Engine::Raycast(const Ray& ray, float maxDistance) const {
    RaycastHit best;
    // Serves as the limit until something is found: a hit at exactly maxDistance counts. After
    // that only a strictly nearer one replaces it, so ties keep the first object met.
    best.distance = maxDistance;
    scene_.ForEach([&](GameObject& o) {
        auto* box = o.GetComponent<BoxCollider>();
        if (!box || !box->enabled || !o.activeInHierarchy()) return;
        // Taking the ray into the box's space lets one axis-aligned test serve turned and scaled
        // boxes.
        const Mat4 toLocal = glm::inverse(o.WorldMatrix());
        const Vec3 lo = box->center - box->size * 0.5f;
        const Vec3 hi = box->center + box->size * 0.5f;
        const Vec3 lo3 = Vec3(toLocal * Vec4(ray.origin, 1));
        // The 0 leaves out translation. The result must not be normalised: at scale 2 a unit
        // direction becomes 0.5 long, which keeps t in world units.
        const Vec3 ld = Vec3(toLocal * Vec4(ray.direction, 0));
        float t = 0;
        if (!RayBox(lo3, ld, lo, hi, t)) return;
        // t is in units of the local direction, which has world length 1
        // per unit of t, so it is already a world distance.
        if (t <= best.distance && (!best.object || t < best.distance)) {
            best.object = &o;
            best.distance = t;
            best.point = ray.GetPoint(t);
        }
    });
    // A miss returns a fresh result, so its distance is 0 and not maxDistance.
    if (!best.object) return RaycastHit{};
    return best;
}

GameObject* Engine::UiObjectAt(Vec2 p) const {
    // Canvases in the order they are drawn: by sorting order, ties in scene
    // order; the last one that covers p is on top.
    std::vector<GameObject*> canvases;
    // Only canvases on root objects are considered; one further down is visited as part of its
    // root.
    for (GameObject* root : scene_.roots()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas || root->destroyed() || !root->activeSelf()) continue;
        if (paused() && !canvas->activeWhilePaused) continue;
        canvases.push_back(root);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Within a canvas children draw over their parents and later
        // siblings over earlier ones, so the last hit is the topmost.
        GameObject* top = nullptr;
        std::function<void(GameObject*)> visit = [&](GameObject* o) {
            if (o->destroyed() || !o->activeSelf()) return;
            if (const auto* rt = o->GetComponent<RectTransform>()) {
                const auto* image = o->GetComponent<Image>();
                // A button takes the press even without a picture and even when not interactable,
                // so a disabled button still shields what lies under it.
                const bool takes = (image && image->enabled && image->raycastTarget) || o->GetComponent<Button>();
                if (takes && rt->ScreenRect().Contains(p)) top = o;
            }
            // Children are visited whether or not the parent was hit, since they may reach outside
            // its rectangle.
            for (GameObject* c : o->children()) visit(c);
        };
        visit(*it);
        if (top) return top;
    }
    return nullptr;
}

Button* Engine::ButtonAt(Vec2 p) const {
    for (GameObject* o = UiObjectAt(p); o; o = o->parent())
        if (auto* b = o->GetComponent<Button>()) return b;
    return nullptr;
}

void Engine::DispatchPointerToButtons() {
    if (input.buttonDown) {
        pressedButton_ = ButtonAt(input.mousePosition);
        // A press on a disabled button is forgotten here, so enabling it before the release
        // doesn't cause a click.
        if (pressedButton_ && !pressedButton_->interactable) pressedButton_ = nullptr;
        if (pressedButton_) pressedButton_->pressed = true;
    }
    if (input.buttonUp && pressedButton_) {
        Button* b = pressedButton_;
        pressedButton_ = nullptr;
        b->pressed = false;
        // A click needs the release over the same button, so sliding off cancels it. Press and
        // release in one frame still click, as the press is handled first.
        if (!b->gameObject()->destroyed() && ButtonAt(input.mousePosition) == b) b->Click();
    }
}

void Engine::RunDueDestroys() {
    std::vector<DelayedDestroy> due;
    // Due entries leave delayed_ before any of them runs, because an OnDestroy handler may request
    // another delayed destroy. The stable split keeps them in the order requested.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(),
                                    [&](const DelayedDestroy& d) { return d.due > time.gameTime; });
    due.assign(it, delayed_.end());
    delayed_.erase(it, delayed_.end());
    for (auto& d : due) DestroyNow(d.obj);
}

void Engine::Frame(float deltaTime, double now) {
    time.deltaTime = deltaTime;
    time.time = now;
    time.frameCount++;
    // Read once, so a pause set during an update doesn't stop the other behaviours until the next
    // frame.
    const bool pausedFrame = paused();
    if (!pausedFrame) time.gameTime += deltaTime;
    // Changes that met a locked or full store are tried again.
    store.Service();

    DispatchPointerToButtons();

    // Collect first: behaviours added during this frame start in the next.
    std::vector<Behaviour*> behaviours;
    scene_.ForEach([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    });
    // Checked again before each call, since an earlier behaviour may have disabled or deactivated
    // this one during the same frame.
    auto live = [&](Behaviour* b) {
        return b->enabled && b->gameObject()->activeInHierarchy() && (!pausedFrame || b->runsWhilePaused);
    };
    // Every Start due this frame comes before the first Update. One that isn't live yet keeps
    // started_ false and gets its Start in a later frame.
    for (Behaviour* b : behaviours)
        if (!b->started_ && live(b)) {
            b->started_ = true;
            b->Start();
        }
    for (Behaviour* b : behaviours)
        if (b->started_ && live(b)) b->Update();
    for (Behaviour* b : behaviours)
        if (b->started_ && live(b)) b->OnGUI();
    // After the updates, so that a screen that reads the keys itself can
    // hold them first.
    uiFocus.Step();

    if (!pausedFrame) RunDueDestroys();

    if (!pendingScene_.empty()) {
        // A copy is needed: LoadSceneNow takes the name by reference and clears pendingScene_
        // before it stores the name.
        std::string next = pendingScene_;
        LoadSceneNow(next);
        // A scene change is a quiet moment: the store folds its journal in.
        store.Flush();
    }
}

double Engine::IdleSeconds() {
    // The exchange comes first so that the request to stay awake is forgotten even when a pending
    // scene already forces 0.
    if (std::exchange(stayAwake_, false) || !pendingScene_.empty()) return 0.0;
    const InputState& in = input;
    if (in.buttonDown || in.buttonHeld || in.buttonUp || !in.touches.empty() || in.scrollWheel != 0.0f ||
        !in.keysDown.empty())
        return 0.0;
    const bool pausedNow = paused();
    // Starts at forever; each check below can only shorten it.
    double idle = kIdleForever;
    // Changes that met a locked or full store are retried by the frames.
    if (store.trouble() != StoreTrouble::None) idle = 0.25;
    scene_.ForEach([&](GameObject& o) {
        if (idle <= 0.0 || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()); ps && ps->isPlaying()) {
                // Holds in pauses too, because particles age by time.time, which keeps running.
                idle = 0.0;
                return;
            }
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->enabled || (pausedNow && !b->runsWhilePaused)) continue;
            // A behaviour not yet started needs the next frame for its Start.
            idle = b->started_ ? std::min(idle, b->IdleSeconds()) : 0.0;
            if (idle <= 0.0) return;
        }
    });
    // Paused destroys can't come due, so they don't shorten the sleep. Otherwise one due at 12.5
    // with gameTime at 12.2 allows 0.3 seconds.
    if (!pausedNow)
        for (const DelayedDestroy& d : delayed_) idle = std::min(idle, std::max(0.0, d.due - time.gameTime));
    return std::max(0.0, idle);
}

void Engine::SetPaused(const std::string& reason, bool on) {
    // Reasons form a set, not a count: setting one twice still takes a single clear, and the game
    // resumes when the last reason goes.
    if (on)
        pauseReasons_.insert(reason);
    else
        pauseReasons_.erase(reason);
}

void Engine::NotifyBackground(bool background) {
    SetPaused("background", background);
    // Calls go over a copy so a listener may add or remove listeners; one removed meanwhile still
    // gets this call.
    auto listeners = backgroundListeners_;
    for (auto& [id, fn] : listeners) fn(background);
}

int Engine::AddBackgroundListener(std::function<void(bool)> fn) {
    int id = nextListenerId_++;
    backgroundListeners_[id] = std::move(fn);
    return id;
}

void Engine::RemoveBackgroundListener(int id) { backgroundListeners_.erase(id); }

void Engine::ReleaseUnusedSounds() {
    std::set<std::string> inUse;
    scene_.ForEach([&](GameObject& o) {
        // Inactive objects aren't skipped, so their clips count as in use.
        if (o.destroyed()) return;
        for (const auto& c : o.components())
            if (const auto* source = dynamic_cast<const AudioSource*>(c.get()); source && source->clip)
                inUse.insert(source->clip->file);
    });
    audio_->ReleaseUnused(inUse);
}

}  // namespace twinpath
