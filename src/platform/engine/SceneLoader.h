// Scenes by name: the registry of builders, the load requested for the end of this frame
// and the background loads, which take a few frames each and activate one at a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Log.h"

namespace vg {

class Engine;
using SceneBuilder = std::function<void(Engine&)>;

class SceneLoader {
 public:
  SceneLoader(Log& log, int backgroundLoadFrames);

  void Register(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }
  bool Has(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }
  // A copy: a builder may register scenes while it runs. Null for an unknown name.
  SceneBuilder Builder(std::string_view name) const;
  // An unknown name logs an error and changes nothing.
  bool Request(std::string_view name);
  std::shared_ptr<AsyncOperation> RequestAsync(std::string_view name);
  bool pending() const { return !pending_.empty() || !async_.empty(); }

  // Once per frame: the background load that is ready to activate now, if any.
  std::shared_ptr<AsyncOperation> AdvanceBackground();
  // The load requested for this frame's end, taken; empty when none.
  std::string TakeRequested() { return std::exchange(pending_, {}); }

 private:
  Log& log_;
  int backgroundLoadFrames_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string pending_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace vg
