// The engine runtime: frame loop, hook dispatch, delayed calls, routines, scenes.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/DataPath.h"

namespace vg {
namespace {
bool Later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

Engine::Engine(EngineSettings settings)
    : seed_(settings.seed),
      random_(settings.seed),
      dataPath_(settings.persistentDataPath.empty() ? DefaultPersistentDataPath()
                                                     : WithoutTrailingSeparator(settings.persistentDataPath)),
      linkOpener_(std::move(settings.linkOpener)),
      backgroundLoadFrames_(std::max(1, settings.backgroundLoadFrames)) {}

Engine::~Engine() {
  for (GameObject* r : roots()) DestroyNow(*r);
  for (auto& s : routines_) s.stopped = true;
  resumingDepth_ = 0;
  SweepRoutines();
  objects_.clear();
}

// ---- objects ---------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return ref;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                GameObject* parent) {
  ConstructionScope scope(*this);
  GameObject& root = CreateObject(prefab.name + "(Clone)", parent);
  if (prefab.build) prefab.build(root);
  root.SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyQueued_ || !object.IsAlive()) return;
  object.destroyQueued_ = true;
  pendingDestroy_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyQueued_ || !component.IsAlive()) return;
  component.destroyQueued_ = true;
  pendingComponentDestroy_.push_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
  if (object.IsAlive()) DestroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) { object.root().persistent_ = true; }

void Engine::ForEachObject(GameObject& root, const std::function<void(GameObject&)>& fn) {
  fn(root);
  const auto kids = root.children_;
  for (GameObject* c : kids) ForEachObject(*c, fn);
}

void Engine::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  ForEachObject(object, [&](GameObject& o) { tree.push_back(&o); });
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) Disable(*o->components_[i]);
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.IsAlive()) continue;
      StopRoutinesOf(c);
      if (c.awoken_) c.OnDestroy();
      if (c.attachNotified_)
        for (auto& m : modules_) m->OnComponentDestroyed(c);
    }
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      if (c->IsAlive()) Unlist(*c);
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
    o->activeInHierarchy_ = false;
  }
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (!c.IsAlive()) return;
  Disable(c);
  StopRoutinesOf(c);
  if (c.awoken_) c.OnDestroy();
  if (c.attachNotified_)
    for (auto& m : modules_) m->OnComponentDestroyed(c);
  Unlist(c);
  c.MarkDestroyed();
  needsCompact_ = true;
}

void Engine::FlushDestroys() {
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<GameObject>> objects(pendingDestroy_.begin(), pendingDestroy_.end());
    std::vector<Ref<Component>> comps(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end());
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    for (auto& c : comps)
      if (c) DestroyComponentNow(*c);
    for (auto& o : objects)
      if (o) DestroyNow(*o);
  }
}

void Engine::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  for (int h = 0; h < 3; ++h) {
    auto& list = hookLists_[h];
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = i;
  }
  for (auto& o : objects_)
    if (o->IsAlive()) std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
  std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
}

// ---- lifecycle dispatch ----------------------------------------------------

void Engine::Unlist(Component& c) {
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
  for (int h = 0; h < 3; ++h) {
    auto& list = hookLists_[h];
    const std::size_t slot = c.hookSlots_[h];
    if (slot < list.size() && list[slot] == &c) list[slot] = nullptr;
  }
  needsCompact_ = true;
}

void Engine::ComponentAttached(Component& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  for (int h = 0; h < 3; ++h)
    if (c.hooks_ & (1u << h)) {
      c.hookSlots_[h] = hookLists_[h].size();
      hookLists_[h].push_back(&c);
    }
  if (constructionDepth_ > 0) {
    deferredAwake_.emplace_back(c);
    return;
  }
  NotifyAttached(c);
  if (c.owner_->activeInHierarchy()) {
    Awaken(c);
    Enable(c);
  }
}

void Engine::NotifyAttached(Component& c) {
  if (c.attachNotified_ || !c.IsAlive()) return;
  c.attachNotified_ = true;
  for (auto& m : modules_) m->OnComponentAttached(c);
}

void Engine::Awaken(Component& c) {
  if (c.awoken_ || !c.IsAlive()) return;
  c.awoken_ = true;
  c.Awake();
}

void Engine::Enable(Component& c) {
  if (!c.IsAlive() || !c.awoken_ || !c.enabled_ || c.enabledNotified_ || !c.owner_->activeInHierarchy())
    return;
  c.enabledNotified_ = true;
  c.OnEnable();
  if (!c.started_) pendingStart_.emplace_back(c);
  if (c.IsAlive() && c.enabledNotified_)
    for (auto& m : modules_) m->OnComponentEnabled(c);
}

void Engine::Disable(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  c.OnDisable();
  for (auto& m : modules_) m->OnComponentDisabled(c);
}

void Engine::TransformTeleported(GameObject& object) {
  for (auto& m : modules_) m->OnTransformTeleported(object);
}

void Engine::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  auto deferred = std::move(deferredAwake_);
  deferredAwake_.clear();
  for (auto& ref : deferred)
    if (Component* c = ref.get()) NotifyAttached(*c);
  for (auto& ref : deferred) {
    Component* c = ref.get();
    if (!c || !c->owner_->activeInHierarchy()) continue;
    Awaken(*c);
    Enable(*c);
  }
}

void Engine::ObjectBecameActive(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive() || (constructionDepth_ > 0 && !c.awoken_)) continue;
    Awaken(c);
    Enable(c);
  }
  if (object.activeInHierarchy_)
    for (auto& m : modules_) m->OnObjectActivated(object);
}

void Engine::ObjectBecameInactive(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    Disable(c);
    StopRoutinesOf(c);
  }
  if (!object.activeInHierarchy_)
    for (auto& m : modules_) m->OnObjectDeactivated(object);
}

void Engine::ComponentEnabledChanged(Component& c) {
  if (c.enabled_)
    Enable(c);
  else
    Disable(c);
}

void Engine::FlushStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || !c->enabledNotified_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::SendTrigger(TriggerPhase phase, GameObject& receiver, Collider& other) {
  if (!receiver.IsAlive() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (!c.IsAlive() || !c.awoken_) continue;
    switch (phase) {
      case TriggerPhase::Enter: c.OnTriggerEnter(other); break;
      case TriggerPhase::Stay: c.OnTriggerStay(other); break;
      case TriggerPhase::Exit: c.OnTriggerExit(other); break;
    }
    if (!receiver.activeInHierarchy()) return;
  }
}

void Engine::SendCollisionEnter(GameObject& receiver, const Collision& collision) {
  if (!receiver.IsAlive() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (c.IsAlive() && c.awoken_) c.OnCollisionEnter(collision);
    if (!receiver.activeInHierarchy()) return;
  }
}

// ---- frame -----------------------------------------------------------------

void Engine::RunFrame(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.realtimeSinceStartup += realDelta;
  input_.BeginFrame();

  FlushStarts();
  const double gameDelta = std::min<double>(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += gameDelta;
  time_.deltaTime = static_cast<float>(gameDelta);
  RunPhysicsSteps();

  RunHook(1);
  RunInvokes();
  StepRoutines();
  RunHook(2);

  AdvanceBackgroundLoads();
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    PerformSceneLoad(name);
  }
  FlushDestroys();
  Compact();
  SweepRoutines();
  for (auto& m : modules_) m->OnEndOfFrame();
  input_.EndFrame();
}

void Engine::RunHook(int hook) {
  // Index loop: a hook may add components, which grows the list.
  auto& list = hookLists_[hook];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabledNotified_) continue;
    switch (hook) {
      case 0: c->FixedUpdate(); break;
      case 1: c->Update(); break;
      default: c->LateUpdate(); break;
    }
  }
}

void Engine::RunPhysicsSteps() {
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  const float step = time_.fixedDeltaTime;
  while (step > 0 && time_.fixedTime + step <= frameTime + 1e-7) {
    time_.fixedTime += step;
    ++time_.fixedStepCount;
    // Each step sees its own time, not the frame's.
    time_.time = time_.fixedTime;
    time_.deltaTime = step;
    time_.inFixedStep = true;
    for (auto& m : modules_) m->BeforeFixedStep(step);
    RunHook(0);
    for (auto& m : modules_) m->AfterFixedStep(step);
    time_.inFixedStep = false;
  }
  time_.time = frameTime;
  time_.deltaTime = frameDelta;
  time_.interpolationFactor =
      step > 0 ? static_cast<float>(std::clamp((frameTime - time_.fixedTime) / step, 0.0, 1.0)) : 1.0f;
}

// ---- delayed calls ---------------------------------------------------------

void Engine::ScheduleInvoke(Component& target, std::string_view name, std::function<void()> call,
                            float seconds) {
  invokes_.push_back({time_.time + std::max(0.0f, seconds), invokeSeq_++, Ref<Component>(target),
                      std::string(name), std::move(call)});
  std::push_heap(invokes_.begin(), invokes_.end(), [](const auto& a, const auto& b) { return Later(a, b); });
}

void Engine::RunInvokes() {
  const std::uint64_t limit = invokeSeq_;  // calls scheduled now wait for the next frame
  const auto later = [](const auto& a, const auto& b) { return Later(a, b); };
  while (!invokes_.empty() && invokes_.front().due <= time_.time && invokes_.front().seq < limit) {
    std::pop_heap(invokes_.begin(), invokes_.end(), later);
    DelayedCall call = std::move(invokes_.back());
    invokes_.pop_back();
    if (call.target)
      call.call();
    else
      log_.Info("Delayed call '" + call.name + "' dropped: its component was destroyed");
  }
}

// ---- routines --------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.owner_->activeInHierarchy()) {
    log_.Warning("Coroutine couldn't be started because the game object '" + owner.owner_->name +
                 "' is inactive!");
    return {};
  }
  const std::uint64_t id = ++routineSeq_;
  routines_.push_back({id, Ref<Component>(owner), routine.Release(), WaitKind::Frame, 0, time_.frameCount, false});
  ResumeRoutine(routines_.size() - 1);
  return {id};
}

void Engine::ResumeRoutine(std::size_t index) {
  const Routine::Handle h = routines_[index].handle;
  ++resumingDepth_;
  h.resume();
  --resumingDepth_;
  RoutineSlot& s = routines_[index];  // the vector may have grown meanwhile
  if (h.done()) {
    s.stopped = true;
    return;
  }
  if (s.stopped) return;
  const RoutineWait w = h.promise().wait;
  s.wait = w.kind;
  s.frame = time_.frameCount;
  s.deadline = w.kind == WaitKind::GameTime   ? time_.time + w.amount
               : w.kind == WaitKind::RealTime ? time_.realtimeSinceStartup + w.amount
                                              : 0;
}

void Engine::StepRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& s = routines_[i];
    if (s.stopped) continue;
    if (!s.owner) {
      s.stopped = true;
      continue;
    }
    if (s.frame >= time_.frameCount) continue;
    const bool ready = s.wait == WaitKind::GameTime   ? time_.time >= s.deadline
                       : s.wait == WaitKind::RealTime ? time_.realtimeSinceStartup >= s.deadline - 1e-9
                                                      : true;
    if (ready) ResumeRoutine(i);
  }
  SweepRoutines();
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& s : routines_)
    if (s.id == id.value) s.stopped = true;
}

void Engine::StopRoutinesOf(const Component& owner) {
  for (auto& s : routines_)
    if (s.owner.get() == &owner) s.stopped = true;
}

void Engine::SweepRoutines() {
  if (resumingDepth_ > 0) return;
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (!s.stopped) return false;
    if (s.handle) s.handle.destroy();
    return true;
  });
}

std::size_t Engine::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.stopped; }));
}

std::size_t Engine::liveComponentCount() const {
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                [](const Component* c) { return c != nullptr; }));
}

// ---- scenes ----------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log_.Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pendingScene_ = std::string(name);
  return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    LoadScene(name);  // logs the same error
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::string(name);
  op->framesLeft = backgroundLoadFrames_;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::AdvanceBackgroundLoads() {
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  if (op->framesLeft > 0) --op->framesLeft;
  op->progress = 0.9f * static_cast<float>(backgroundLoadFrames_ - op->framesLeft) /
                 static_cast<float>(backgroundLoadFrames_);
  if (op->framesLeft > 0 || !op->allowSceneActivation) return;
  asyncLoads_.erase(asyncLoads_.begin());
  PerformSceneLoad(op->sceneName);
  op->progress = 1.0f;
  op->isDone = true;
}

void Engine::PerformSceneLoad(const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  for (GameObject* r : roots())
    if (!r->persistent_) DestroyNow(*r);
  Compact();
  for (auto& m : modules_) m->OnSceneUnloaded();
  activeScene_ = name;
  const SceneBuilder builder = it->second;  // a builder may register scenes
  ConstructionScope scope(*this);
  builder(*this);
}

// ---- lookups ---------------------------------------------------------------

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->parent_) out.push_back(o.get());
  return out;
}

namespace {
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view nameOrPath,
                   bool activeOnly) {
  const auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects)
      if (o->IsAlive() && o->name == nameOrPath && (!activeOnly || o->activeInHierarchy())) return o.get();
    return nullptr;
  }
  std::string_view path = nameOrPath;
  if (path.front() == '/') path.remove_prefix(1);
  const auto cut = path.find('/');
  const std::string_view rootName = path.substr(0, cut);
  for (const auto& o : objects) {
    if (!o->IsAlive() || o->parent() || o->name != rootName) continue;
    GameObject* found = cut == std::string_view::npos ? o.get() : o->Find(path.substr(cut + 1));
    if (found && (!activeOnly || found->activeInHierarchy())) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view nameOrPath) const { return FindIn(objects_, nameOrPath, true); }

GameObject* Engine::FindIncludingInactive(std::string_view nameOrPath) const {
  return FindIn(objects_, nameOrPath, false);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

// ---- services --------------------------------------------------------------

Random Engine::DeriveRandomStream(std::string_view name) const {
  // FNV-1a over the seed's bytes and the name: stable across platforms and runs.
  std::uint32_t h = 2166136261u;
  const auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 16777619u; };
  for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(seed_ >> (8 * i)));
  for (char ch : name) mix(static_cast<std::uint8_t>(ch));
  return Random(h);
}

void Engine::SetPersistentDataPath(std::string path) { dataPath_ = WithoutTrailingSeparator(std::move(path)); }

void Engine::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (linkOpener_ && !linkOpener_->Open(url)) log_.Warning("The system did not open the link " + url);
}

}  // namespace vg
