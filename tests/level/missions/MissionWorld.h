// A small level for mission tests: physics with ground tagged "Land", the HUD pieces the
// missions use (pick progress with its radial image, the black fade, the results screen),
// one level with its mission flags, the main camera and the player's pickup truck (car 1,
// which has a cargo bed) loaded with its goods.
#pragma once

#include <gtest/gtest.h>

#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/missions/GoodsBehaviourController.h"
#include "level/missions/TruckGoods.h"
#include "platform/engine/Camera.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/Vehicles.h"
#include "profile/MConstants.h"
#include "support/AuthoredContent.h"

namespace vg::test {

// Sets up a drivable mission that a test steps frame by frame. The constructor writes the static
// MConstants values, lays the ground, wires the HUD, level and camera, then spawns the car and
// finally its goods, which need the car. Tests advance time through Frames or Wait and look at the
// outcome through the public pointers, which refer to objects living in the scene's engine and are
// not owned here.
struct MissionWorld {
  struct Options {
    bool pickup = false;
    MConstants::GOODS_TYPES goodType = MConstants::GOODS_TYPES::GAS_GOODS;
    // Counted from 1: car 1 reads index 0 of both the profile's car list and the vehicle list, so
    // 0 is not valid.
    int car = 1;
  };

  // The second argument only selects the private constructor that does the building; its value is
  // never read.
  explicit MissionWorld(Options o) : MissionWorld(o, true) {}
  MissionWorld() : MissionWorld(Options{}) {}

  Engine& engine() { return scene.engine; }
  void Frames(int n, double seconds = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine().RunFrame(seconds);
  }
  // Adding 0.5 before the cut rounds to the nearest frame: 0.3 s gives about 18.5, so 18 frames,
  // even if the product lands just under 18.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // The enum's value is the index, so the list must keep the enum's order.
  GameObject& Set(MConstants::GOODS_TYPES type) { return *goods->GoodsItemList[static_cast<std::size_t>(type)]; }
  // Root objects whose names start with "Crate" win, whatever the type; only when there are none
  // does it return the children of that type's set.
  std::vector<GameObject*> Crates(MConstants::GOODS_TYPES type) {
    std::vector<GameObject*> out;
    for (GameObject* o : engine().roots())
      if (o->name.rfind("Crate", 0) == 0) out.push_back(o);
    if (out.empty())
      for (GameObject* c : Set(type).children()) out.push_back(c);
    return out;
  }

  PhysicsScene scene;
  HudMenuManager* hud = nullptr;
  Level* level = nullptr;
  Camera* mainCam = nullptr;
  Image* radial = nullptr;
  CarController* car = nullptr;
  GoodsBehaviourController* goods = nullptr;

 private:
  MissionWorld(Options o, bool) {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    MConstants::CurrentLevelNumber = 1;
    Engine& e = engine();
    // Centred at -0.5 and 1 high, the box has its top at y = 0, the height the car is spawned at.
    scene.StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400}, "Land");
    {
      Engine::ConstructionScope build(e);
      GameObject& hudObject = e.CreateObject("HUD");
      hud = &hudObject.AddComponent<HudMenuManager>();
      GameObject& progress = e.CreateObject("PickProgress", &hudObject);
      radial = &e.CreateObject("Radial", &progress).AddComponent<Image>("ui_radial");
      progress.SetActive(false);
      hud->pickProgress = progress;
      hud->blackImage = e.CreateObject("BlackImage", &hudObject);
      hud->blackImage->SetActive(false);
      hud->gameOverMenu = e.CreateObject("GameOver", &hudObject);
      hud->gameOverMenu->SetActive(false);

      GameObject& manager = e.CreateObject("LevelsManager");
      LevelsManager& levels = manager.AddComponent<LevelsManager>();
      GameObject& levelObject = e.CreateObject("Level1", &manager);
      level = &levelObject.AddComponent<Level>();
      level->isPickUpLevel = o.pickup;
      level->goodType = o.goodType;
      levelObject.SetActive(false);
      levels.Levels.push_back(level);

      GameObject& cam = e.CreateObject("Main Camera");
      cam.tag = "MainCamera";
      mainCam = &cam.AddComponent<Camera>();
    }
    const GameContent& content = AuthoredContent();
    const CarContent& stats = content.profile.CarsList[static_cast<std::size_t>(o.car) - 1];
    car = &SpawnVehicle(e, content.vehicles[static_cast<std::size_t>(o.car) - 1],
                        {stats.Speed, stats.Acceleration, stats.Control, stats.N2O}, {0, 0, 0}, Quaternion::identity());
    goods = LoadTruckGoods(e, *car);
  }
};

}  // namespace vg::test
