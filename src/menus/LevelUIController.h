// One level button of the grid: shows its number and whether the level is playable, the
// current choice, offered for a video unlock, or locked.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataSerializeable.h"

namespace vg {

class LevelUIController : public Component {
 public:
  // What RefreshState made of the button; the badges and clickability follow from it.
  enum class State { Current, Unlocked, FreeUnlock, Locked };

  int levelID = 1;
  Ref<GameObject> currentImage;
  Ref<GameObject> freeLockedImage;
  Ref<GameObject> lockImage;
  Ref<Button> levelButton;
  Ref<Text> levelNoText;
  // The profile, taken when the button is shown; owned by the profile store.
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;
  void RefreshState();

  State state() const { return state_; }

 private:
  State state_ = State::Locked;
};

const char* ToString(LevelUIController::State state);

}  // namespace vg
