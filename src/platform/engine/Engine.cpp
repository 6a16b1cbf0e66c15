// The engine facade: the frame over its parts, and the engine services.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/DataPath.h"

namespace vg {

// Drives the engine's parts through each frame. RunFrame advances the clocks, lets RunFixedSteps
// catch the fixed clock up with game time, and then runs the hooks, delayed calls and routines.
// Scene loads and queued destruction wait until those are done, so the tree is not torn down by a
// load in the middle of a hook. Both kinds of load end in PerformSceneLoad, which replaces the old
// scene before running the builder.
Engine::Engine(EngineSettings settings)
    : seed_(settings.seed),
      random_(settings.seed),
      dataPath_(settings.persistentDataPath.empty() ? DefaultPersistentDataPath()
                                                     : WithoutTrailingSeparator(settings.persistentDataPath)),
      linkOpener_(std::move(settings.linkOpener)),
      scheduler_(time_, log_),
      lifecycle_(modules_, scheduler_),
      objects_(*this, lifecycle_),
      scenes_(log_, settings.backgroundLoadFrames) {}

Engine::~Engine() {
  // Everything is destroyed and freed while all the parts and modules still exist.
  objects_.DestroyRoots(true);
  objects_.Compact(true);
  scheduler_.Sweep();
}

// ---- objects ---------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) { return objects_.Create(std::move(name), parent); }

GameObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
  // Stays open until the function returns, so Awake in the new components already finds the pose
  // set below.
  ConstructionScope scope(*this);
  GameObject& root = CreateObject(prefab.name + "(Clone)", parent);
  if (prefab.build) prefab.build(root);
  root.SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::DontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.owner_->activeInHierarchy()) {
    log_.Warning("Coroutine couldn't be started because the game object '" + owner.owner_->name +
                 "' is inactive!");
    return {};
  }
  return scheduler_.Start(owner, std::move(routine));
}

// ---- frame -----------------------------------------------------------------

void Engine::RunFrame(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.realtimeSinceStartup += realDelta;
  input_.BeginFrame();

  lifecycle_.FlushStarts();
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a frame of 0.4 s
  // adds 0.05 s of game time, while the real-time clock above gets the full 0.4.
  const double gameDelta = std::min<double>(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += gameDelta;
  time_.deltaTime = static_cast<float>(gameDelta);
  RunFixedSteps();

  lifecycle_.Run(Hook::Update);
  scheduler_.RunDueInvokes();
  scheduler_.StepRoutines();
  lifecycle_.Run(Hook::LateUpdate);

  if (auto op = scenes_.AdvanceBackground()) {
    PerformSceneLoad(op->sceneName);
    // Marked done only after the build, so code polling the operation finds the scene in place.
    op->progress = 1.0f;
    op->isDone = true;
  }
  // If a background load ended in this frame too, the requested scene is built second and replaces
  // it.
  if (const std::string name = scenes_.TakeRequested(); !name.empty()) PerformSceneLoad(name);
  objects_.FlushDestroys();
  objects_.Compact(false);
  scheduler_.Sweep();
  modules_.Notify([](EngineModule& m) { m.OnEndOfFrame(); });
  input_.EndFrame();
}

void Engine::RunFixedSteps() {
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  // Read once, so a hook that calls SetFixedDeltaTime changes the step from the next frame on.
  const float step = time_.fixedDeltaTime;
  // The tolerance admits a step that rounding left just short of the frame time. With a step of
  // 0.02, fixed time 1.00 and frame time 1.05, two steps run and leave fixed time at 1.04. A step
  // of zero or less must not enter, or the loop would never end.
  while (step > 0 && time_.fixedTime + step <= frameTime + 1e-7) {
    time_.fixedTime += step;
    ++time_.fixedStepCount;
    // Each step sees its own time, not the frame's.
    time_.time = time_.fixedTime;
    time_.deltaTime = step;
    time_.inFixedStep = true;
    modules_.Notify([step](EngineModule& m) { m.BeforeFixedStep(step); });
    lifecycle_.Run(Hook::FixedUpdate);
    modules_.Notify([step](EngineModule& m) { m.AfterFixedStep(step); });
    time_.inFixedStep = false;
  }
  time_.time = frameTime;
  time_.deltaTime = frameDelta;
  // In that example this gives 0.5. The clamp matters when the tolerance has let fixed time run
  // slightly past the frame's.
  time_.interpolationFactor =
      step > 0 ? static_cast<float>(std::clamp((frameTime - time_.fixedTime) / step, 0.0, 1.0)) : 1.0f;
}

// ---- scenes ----------------------------------------------------------------

void Engine::PerformSceneLoad(const std::string& name) {
  const SceneBuilder builder = scenes_.Builder(name);  // a builder may register scenes
  // Leaves before anything is destroyed, so a name without a builder keeps the current scene.
  if (!builder) return;
  objects_.DestroyRoots(false);
  objects_.Compact(true);
  modules_.Notify([](EngineModule& m) { m.OnSceneUnloaded(); });
  activeScene_ = name;
  ConstructionScope scope(*this);
  builder(*this);
}

// ---- services --------------------------------------------------------------

Random Engine::DeriveRandomStream(std::string_view name) const { return Random::Derived(seed_, name); }

void Engine::SetPersistentDataPath(std::string path) { dataPath_ = WithoutTrailingSeparator(std::move(path)); }

void Engine::OpenURL(const std::string& url) {
  // Recorded whether or not an opener is set or succeeds.
  openedUrls_.push_back(url);
  if (linkOpener_ && !linkOpener_->Open(url)) log_.Warning("The system did not open the link " + url);
}

}  // namespace vg
