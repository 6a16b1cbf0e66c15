// A level button's best stars on the level grid, for the environment the profile has chosen:
// the most stars any won timed run of that level earned, nothing before one. It follows a
// change of environment or of the records while the grid is shown.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class LevelBestStars : public Component {
 public:
  int levelID = 0;
  Ref<Text> stars;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  int shownEnvironment_ = -1;
  std::uint64_t shownRevision_ = 0;
};

}  // namespace vg
