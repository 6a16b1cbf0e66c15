// The mission-statement panel's texts: the level's mission, or the free-drive sentence.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class MissionStatementController : public Component {
 public:
  static constexpr const char* kFreeDriveText = "Drive Freely To Collect Coins and Unlock Monster Trucks!";

  std::vector<Ref<Text>> missionText;

  void Start() override;
  void SetMissionText();
};

}  // namespace vg
