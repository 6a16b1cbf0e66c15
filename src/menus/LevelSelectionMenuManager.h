// The level grid's controller: plays unlocked levels and unlocks the next one after a
// watched rewarded video. The ad broker reaches it through Instance.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class LevelSelectionMenuManager : public Component {
 public:
  static inline Ref<LevelSelectionMenuManager> Instance;

  void Awake() override;

  // A level-unlocking video was watched to the end: the next level opens, the choice
  // moves on by one and the profile is saved.
  void UnlockLevel();
};

}  // namespace vg
