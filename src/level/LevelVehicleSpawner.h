// Puts the player's car into the level scene: the car chosen in the garage, at the level's
// start marker or the free-drive spawn point; respawns it at the reset point on request and
// opens the pause screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarTuning.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

class Minimap;

class LevelVehicleSpawner : public Component {
 public:
  static inline Ref<LevelVehicleSpawner> instance;

  std::vector<VehicleTemplate> selectableVehicles;  // car n is entry n - 1
  // The stats each car is driven with when there is no profile to read them from.
  std::vector<CarStats> authoredStats;
  std::int32_t selectedCarIndex = 0;
  Ref<GameObject> PauseMenu;
  std::int32_t countAd = 0;
  Ref<Minimap> minimap;
  // Called with every car Spawn creates, for what the scene fits to it (skid marks, the
  // level's goods, the car's effects).
  std::function<void(CarController&)> onSpawned;

  void Awake() override;
  void Start() override;

  void Spawn();
  void ResetCar();
  void PauseGame();

  // The car Spawn created (null before, or once destroyed).
  CarController* car() const { return car_.get(); }

 private:
  // The index to drive: the chosen one when it is a template and unlocked, else the nearest
  // unlocked one (the menus can reach a level with a locked or unknown car).
  std::int32_t DrivableIndex(std::int32_t wanted) const;

  Ref<CarController> car_;
};

}  // namespace vg
