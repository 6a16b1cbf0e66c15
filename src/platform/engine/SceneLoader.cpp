// Scene requests and background load progress.
#include "platform/engine/SceneLoader.h"

#include <algorithm>

namespace vg {

// Keeps scene builders by name, holds the one load requested for the frame's end, and counts
// background loads down one at a time in request order, with at least one frame each so that the
// progress division is defined.
SceneLoader::SceneLoader(Log& log, int backgroundLoadFrames)
    : log_(log), backgroundLoadFrames_(std::max(1, backgroundLoadFrames)) {}

SceneBuilder SceneLoader::Builder(std::string_view name) const {
  const auto it = scenes_.find(name);
  return it == scenes_.end() ? SceneBuilder{} : it->second;
}

bool SceneLoader::Request(std::string_view name) {
  if (!Has(name)) {
    log_.Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  pending_ = std::string(name);
  return true;
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestAsync(std::string_view name) {
  if (!Has(name)) {
    Request(name);  // logs the same error
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::string(name);
  op->framesLeft = backgroundLoadFrames_;
  async_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneLoader::AdvanceBackground() {
  if (async_.empty()) return nullptr;
  auto op = async_.front();
  if (op->framesLeft > 0) --op->framesLeft;
  // With 3 frames the calls report 0.3, 0.6 and 0.9. Progress stays at 0.9 while
  // allowSceneActivation is false, and the held load keeps those behind it from advancing.
  op->progress = 0.9f * static_cast<float>(backgroundLoadFrames_ - op->framesLeft) /
                 static_cast<float>(backgroundLoadFrames_);
  if (op->framesLeft > 0 || !op->allowSceneActivation) return nullptr;
  async_.erase(async_.begin());
  return op;
}

}  // namespace vg
