// Level button: number and state.
#include "menus/LevelUIController.h"

#include <cstdint>
#include <string>

#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"

namespace vg {

void LevelUIController::OnEnable() {
  if (PlayerDataController::Instance) playerData = &PlayerDataController::Instance->playerData;
  if (levelNoText) levelNoText->text = std::to_string(levelID);
  RefreshState();
}

void LevelUIController::RefreshState() {
  if (PlayerDataController::Instance) playerData = &PlayerDataController::Instance->playerData;
  if (!playerData) return;
  // 64-bit, so that a saved LastUnlockedLevel at the int32 limit has no successor overflow.
  const std::int64_t last = playerData->LastUnlockedLevel;
  const std::int64_t id = levelID;
  if (id <= last) {
    state_ = id == playerData->currentSelectLevel ? State::Current : State::Unlocked;
  } else if (id == last + 1 && AdsManager::instance && AdsManager::instance->isAdReady()) {
    // Readiness is sampled here only, so the badge can outlive the video it announces.
    state_ = State::FreeUnlock;
  } else {
    state_ = State::Locked;
  }
  if (freeLockedImage) freeLockedImage->SetActive(state_ == State::FreeUnlock);
  if (lockImage) lockImage->SetActive(state_ == State::Locked);
  if (currentImage) currentImage->SetActive(state_ == State::Current);
  if (levelButton) levelButton->interactable = state_ != State::Locked;
}

const char* ToString(LevelUIController::State state) {
  switch (state) {
    case LevelUIController::State::Current: return "current";
    case LevelUIController::State::Unlocked: return "unlocked";
    case LevelUIController::State::FreeUnlock: return "free";
    case LevelUIController::State::Locked: return "locked";
  }
  return "locked";
}

}  // namespace vg
