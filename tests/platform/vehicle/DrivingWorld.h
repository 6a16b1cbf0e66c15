// A flat world of ground tiles for driving tests, with the authored cars and their stats
// after any number of upgrades.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/TruckTrailer.h"
#include "platform/vehicle/Vehicles.h"
#include "profile/CarUpgrade.h"

namespace vg::test {

inline const GameContent& Content() {
  static const GameContent content = *LoadContent(DefaultContentJson()).content;
  return content;
}

inline CarStats Authored(int car, int upgrades = 0) {
  return Upgraded(StatsOf(Content().profile.CarsList[static_cast<std::size_t>(car - 1)]), upgrades);
}

inline float Yaw(const GameObject& o) {
  const Vector3 f = o.forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

struct DrivingWorld : ::testing::Test {
  Engine engine;
  static constexpr float dt = 0.02f;

  void SetUp() override {
    VehicleSettings::Instance().Reset();
    engine.AddModule<PhysicsModule>(engine);
    // Ground of 100 m tiles: rays against much larger boxes lose precision.
    GameObject& ground = engine.CreateObject("Ground");
    for (int x = -2; x < 2; ++x)
      for (int z = -20; z < 20; ++z) {
        GameObject& tile = engine.CreateObject("Tile", &ground);
        tile.tag = "Land";
        tile.SetPosition({x * 100.0f + 50, -0.5f, z * 100.0f + 50});
        tile.AddComponent<BoxCollider>().size = {100, 1, 100};
      }
  }
  void TearDown() override { VehicleSettings::Instance().Reset(); }

  CarController& Spawn(int car, int upgrades = 0, Vector3 at = {0, 0, -1800}, Quaternion q = Quaternion::identity()) {
    return SpawnVehicle(engine, Content().vehicles[static_cast<std::size_t>(car - 1)], Authored(car, upgrades), at, q);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Holds `c` until `done` says so or `maxSeconds` pass; returns the steps taken.
  template <class Done>
  int DriveUntil(CarController& car, DriveControls c, float maxSeconds, Done done) {
    const int max = static_cast<int>(maxSeconds / dt);
    for (int i = 0; i < max; ++i) {
      car.controls = c;
      engine.RunFrame(dt);
      if (done()) return i + 1;
    }
    return max;
  }
  static Vector3 Pos(const CarController& car) { return car.gameObject().position(); }
};

}  // namespace vg::test
