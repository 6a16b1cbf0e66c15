// The engine runtime: owns the scene objects, runs frames on a clock the host drives,
// dispatches the component hooks, delayed calls and routines, loads scenes by name, and
// offers the engine services (log, random, input, audio volume, quality, links, quit).
//
// One frame, in order: queued input; queued Starts; fixed steps for the game time that
// has built up (modules' BeforeFixedStep, FixedUpdate, modules' AfterFixedStep); Update;
// due delayed calls; routines; LateUpdate; background loads; a requested scene load;
// deferred destruction; modules' OnEndOfFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace vg {

class Collider;

struct EngineSettings {
  std::uint32_t seed = 1;
  std::string persistentDataPath;       // empty: the user's data directory
  int backgroundLoadFrames = 3;         // frames a background scene load takes
  std::shared_ptr<LinkOpener> linkOpener;  // null: nothing is handed to the system
};

using SceneBuilder = std::function<void(Engine&)>;

enum class TriggerPhase { Enter, Stay, Exit };

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                          GameObject* parent = nullptr);
  // Destruction happens at the end of the frame; the object is unusable through Refs only then.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  // Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // While a builder runs (scene load, prefab), Awake and OnEnable wait until the whole
  // build is done, so that fields set after AddComponent are in place when they run.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e) : engine_(e) { ++engine_.constructionDepth_; }
    ~ConstructionScope() { engine_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

  // Lookups. Find and FindWithTag see active objects only, as the engine does.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  std::vector<GameObject*> roots() const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* r : roots())
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : roots())
      for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // Frames. The host calls this with the real duration of each frame.
  void RunFrame(double realDelta);
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }

  // Modules: subsystems the host installs (physics, navigation, audio, rendering). The
  // engine owns them and calls them in install order; install them before the first scene.
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    modules_.push_back(std::move(module));
    return ref;
  }
  template <class T>
  T* GetModule() const {
    for (const auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Physics callbacks into components: every awoken component of an active receiver.
  void SendTrigger(TriggerPhase phase, GameObject& receiver, Collider& other);
  void SendCollisionEnter(GameObject& receiver, const Collision& collision);

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Loads at the end of this frame. An unknown name logs an error and changes nothing.
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  bool sceneLoadPending() const { return !pendingScene_.empty() || !asyncLoads_.empty(); }

  // Services.
  Log& log() { return log_; }
  Random& random() { return random_; }
  // A generator of its own for a platform module (ads, physics, navigation), seeded from
  // the engine's seed and the name, so draws in one never shift another's.
  Random DeriveRandomStream(std::string_view name) const;
  Layers& layers() { return layers_; }
  const Layers& layers() const { return layers_; }
  Input& input() { return input_; }
  QualitySettings& quality() { return quality_; }
  float globalVolume() const { return globalVolume_; }
  void SetGlobalVolume(float v) { globalVolume_ = v; }
  const std::string& persistentDataPath() const { return dataPath_; }
  void SetPersistentDataPath(std::string path);
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  std::string skybox;  // the scene's sky material

  // Hooks for engine-side observers (hosts, tests); kept out of game logic.
  std::size_t liveComponentCount() const;
  std::size_t routineCount() const;
  std::size_t pendingInvokeCount() const { return invokes_.size(); }

 private:
  friend class Component;
  friend class GameObject;

  struct DelayedCall {
    double due;
    std::uint64_t seq;
    Ref<Component> target;
    std::string name;
    std::function<void()> call;
  };
  struct RoutineSlot {
    std::uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    WaitKind wait = WaitKind::Frame;
    double deadline = 0;
    std::int64_t frame = 0;  // frame in which it last ran
    bool stopped = false;
  };

  // Called by GameObject and Component.
  void ComponentAttached(Component& component);
  void ObjectBecameActive(GameObject& object);
  void ObjectBecameInactive(GameObject& object);
  void ComponentEnabledChanged(Component& component);
  void TransformTeleported(GameObject& object);
  void ScheduleInvoke(Component& target, std::string_view name, std::function<void()> call, float seconds);
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);

  void EndConstruction();
  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void NotifyAttached(Component& c);
  void FlushStarts();
  void RunPhysicsSteps();
  void RunInvokes();
  void StepRoutines();
  void ResumeRoutine(std::size_t index);
  void SweepRoutines();
  void AdvanceBackgroundLoads();
  void PerformSceneLoad(const std::string& name);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void FlushDestroys();
  void Compact();
  void ForEachObject(GameObject& root, const std::function<void(GameObject&)>& fn);

  Time time_;
  Log log_;
  std::uint32_t seed_;
  Random random_;
  Layers layers_;
  Input input_;
  QualitySettings quality_;
  float globalVolume_ = 1.0f;
  std::string dataPath_;
  std::shared_ptr<LinkOpener> linkOpener_;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  int backgroundLoadFrames_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every object
  std::vector<Component*> components_;                // creation order; null slots compacted
  std::vector<Component*> hookLists_[3];              // FixedUpdate, Update, LateUpdate callers
  void RunHook(int hook);
  void Unlist(Component& c);
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> deferredAwake_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  bool needsCompact_ = false;
  int constructionDepth_ = 0;

  std::vector<DelayedCall> invokes_;  // min-heap on (due, seq)
  std::uint64_t invokeSeq_ = 0;
  std::vector<RoutineSlot> routines_;
  std::uint64_t routineSeq_ = 0;
  int resumingDepth_ = 0;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
};

}  // namespace vg
