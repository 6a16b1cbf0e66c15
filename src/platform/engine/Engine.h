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
#include "platform/engine/Lifecycle.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/ModuleList.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace vg {

struct EngineSettings {
  std::uint32_t seed = 1;
  std::string persistentDataPath;       // empty: the user's data directory
  int backgroundLoadFrames = 3;         // frames a background scene load takes
  std::shared_ptr<LinkOpener> linkOpener;  // null: nothing is handed to the system
};

// The facade game code sees. The work is done by its parts: the object store (objects and
// destruction), the lifecycle dispatch, the scheduler (delayed calls and routines) and the
// scene loader; the engine runs the frame over them and offers the services.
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
  void Destroy(GameObject& object) { objects_.QueueDestroy(object); }
  void Destroy(Component& component) { objects_.QueueDestroy(component); }
  void DestroyImmediate(GameObject& object) { objects_.DestroyNow(object); }
  // Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // While a builder runs (scene load, prefab), Awake and OnEnable wait until the whole
  // build is done, so that fields set after AddComponent are in place when they run.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e) : engine_(e) { engine_.lifecycle_.BeginConstruction(); }
    ~ConstructionScope() { engine_.lifecycle_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

  // Lookups. Find and FindWithTag see active objects only, as the engine does.
  GameObject* Find(std::string_view nameOrPath) const { return objects_.Find(nameOrPath, true); }
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const { return objects_.Find(nameOrPath, false); }
  GameObject* FindWithTag(std::string_view tag) const { return objects_.FindWithTag(tag); }
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const { return objects_.FindAllWithTag(tag); }
  std::vector<GameObject*> roots() const { return objects_.roots(); }
  // The roots into `out`, reusing its storage (renderers walk them every frame).
  void CollectRoots(std::vector<GameObject*>& out) const { objects_.CollectRoots(out); }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* t = nullptr;
    objects_.FirstRoot([&](GameObject& r) { return (t = r.GetComponentInChildren<T>(includeInactive)) != nullptr; });
    return t;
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
    return modules_.Add<T>(std::forward<Args>(args)...);
  }
  template <class T>
  T* GetModule() const {
    return modules_.Get<T>();
  }

  // Physics callbacks into components: every awoken component of an active receiver.
  void SendTrigger(TriggerPhase phase, GameObject& receiver, Collider& other) {
    lifecycle_.SendTrigger(phase, receiver, other);
  }
  void SendCollisionEnter(GameObject& receiver, const Collision& collision) {
    lifecycle_.SendCollisionEnter(receiver, collision);
  }

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder) { scenes_.Register(std::move(name), std::move(builder)); }
  bool HasScene(std::string_view name) const { return scenes_.Has(name); }
  // Loads at the end of this frame. An unknown name logs an error and changes nothing.
  bool LoadScene(std::string_view name) { return scenes_.Request(name); }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) { return scenes_.RequestAsync(name); }
  const std::string& activeSceneName() const { return activeScene_; }
  bool sceneLoadPending() const { return scenes_.pending(); }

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
  std::size_t liveComponentCount() const { return lifecycle_.liveCount(); }
  std::size_t routineCount() const { return scheduler_.liveCount(); }
  std::size_t pendingInvokeCount() const { return scheduler_.pendingInvokeCount(); }
  // Changes whenever an object is given another parent, so modules that keep what they saw
  // of the hierarchy can tell when to look again.
  std::uint64_t hierarchyRevision() const { return hierarchyRevision_; }

 private:
  friend class Component;
  friend class GameObject;

  // Called by GameObject and Component.
  void ComponentAttached(Component& c) { lifecycle_.Attached(c); }
  void ObjectBecameActive(GameObject& o) { lifecycle_.ObjectBecameActive(o); }
  void ObjectBecameInactive(GameObject& o) { lifecycle_.ObjectBecameInactive(o); }
  void ComponentEnabledChanged(Component& c) { lifecycle_.EnabledChanged(c); }
  void TransformTeleported(GameObject& object) {
    modules_.Notify([&](EngineModule& m) { m.OnTransformTeleported(object); });
  }
  void ScheduleInvoke(Component& target, std::string_view name, std::function<void()> call, float seconds) {
    scheduler_.ScheduleInvoke(target, name, std::move(call), seconds);
  }
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id) { scheduler_.Stop(id); }
  void StopRoutinesOf(Component& owner) { scheduler_.StopAllOf(owner); }

  void RunFixedSteps();
  void PerformSceneLoad(const std::string& name);

  Time time_;
  Log log_;
  std::uint32_t seed_;
  Random random_;
  Input input_;
  QualitySettings quality_;
  Layers layers_;
  float globalVolume_ = 1.0f;
  std::string dataPath_;
  std::shared_ptr<LinkOpener> linkOpener_;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  std::uint64_t hierarchyRevision_ = 0;
  std::string activeScene_;

  // The parts, in dependency order: each is built after what it uses and destroyed before it.
  ModuleList modules_;
  Scheduler scheduler_;
  Lifecycle lifecycle_;
  ObjectStore objects_;
  SceneLoader scenes_;
};

}  // namespace vg
