// One level of a level scene, authored per level: its AI cars, start marker, start-sequence
// cameras, time limit and mission flags. The scene holds every level as an inactive object;
// the bootstrap activates the chosen one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"
#include "profile/MConstants.h"

namespace vg {

class Level : public Component {
 public:
  // The AI opponents' driving components; their objects are the cars and carry a
  // RaceEntrant with their race times.
  std::vector<Ref<Component>> smartCarList;
  Ref<GameObject> LastKnownPosition;
  std::vector<Ref<GameObject>> CamerasList;  // camera n is entry n - 1
  std::vector<float> timesList;
  bool isTimedMission = false;
  bool isSurvivalMission = false;
  float time = 0;
  std::int32_t index = 0;
  MConstants::GOODS_TYPES goodType = MConstants::GOODS_TYPES::GAS_GOODS;
  bool isPickUpLevel = false;
  std::string MissionInfo = "Mission Statement";

  // Shows the AI cars whatever the profile's mode, for one run (the host's --opponents).
  static inline bool showOpponents = false;

  void OnEnable() override;

  void ActiveCamera(int index);
  void DeActiveCameras();
  void activeCars();
  void setTimesList();

  static void ResetStaticStateForTests() { showOpponents = false; }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
};

}  // namespace vg
