// Fitting skid marks to cars: every wheel of the player's car gets one emitter reading the
// body its wheel hangs on (a trailer's own), an AI car's wheels read the AI car's body, and
// fitting twice adds none.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/vehicle/TruckTrailer.h"
#include "platform/vehicle/Vehicles.h"
#include "support/AuthoredContent.h"
#include "world/ai/SmartAICarBuilder.h"
#include "world/skidmarks/SkidmarkFitting.h"
#include "world/skidmarks/VelkSkidmarks.h"
#include "world/skidmarks/VelkWheelCollider.h"
#include "world/skidmarks/VelkWheelSkidmarks.h"

namespace vg {
namespace {

TEST(SkidmarkFitting, EveryWheelOfTheTruckAndItsTrailerGetsOneEmitterOnItsOwnBody) {
  const GameContent& content = test::AuthoredContent();
  Engine engine;
  VelkSkidmarks& manager = AddSkidmarkManager(engine);
  // The same index picks the stats and the vehicle, so the two lists have to stay in step. Entry 4
  // is the one with a trailer, which the test depends on.
  const CarContent& stats = content.profile.CarsList[4];
  CarController& truck = SpawnVehicle(engine, content.vehicles[4], {stats.Speed, stats.Acceleration, stats.Control,
                                                                    stats.N2O},
                                      {}, Quaternion::identity());
  FitWheelSkidmarks(truck);
  // The second call must find the emitters of the first and add none; the size check of 1 for each
  // wheel below would otherwise see 2.
  FitWheelSkidmarks(truck);
  const TruckTrailer* trailer = truck.gameObject().GetComponentInChildren<TruckTrailer>(true);
  ASSERT_TRUE(trailer);
  const auto wheels = truck.gameObject().GetComponentsInChildren<WheelCollider>(true);
  ASSERT_EQ(wheels.size(), 6u);
  std::size_t onTrailer = 0;
  for (const WheelCollider* w : wheels) {
    const auto emitters = w->gameObject().GetComponents<VelkWheelSkidmarks>();
    ASSERT_EQ(emitters.size(), 1u) << w->gameObject().Path();
    // The trailer hangs below the truck, so a search from the truck finds the wheels of both.
    // Looking upwards from the wheel for a TruckTrailer tells them apart.
    const bool trailerWheel = w->gameObject().GetComponentInParent<TruckTrailer>() != nullptr;
    onTrailer += trailerWheel ? 1 : 0;
    EXPECT_EQ(emitters[0]->vehicle.get(), trailerWheel ? &trailer->gameObject() : &truck.gameObject())
        << w->gameObject().Path();
  }
  // Two of the six wheels are the trailer's and four the truck's. Without this count the loop
  // would also pass if no wheel were recognised as a trailer wheel.
  EXPECT_EQ(onTrailer, 2u);
  // Fitting sets the vehicle link at once, but the manager is looked for only when the engine
  // runs, so one frame has to pass before skidmarks is checked.
  engine.RunFrame(0.02);
  for (const WheelCollider* w : wheels)
    EXPECT_EQ(w->gameObject().GetComponent<VelkWheelSkidmarks>()->skidmarks.get(), &manager);
}

TEST(SkidmarkFitting, AnAICarsWheelsReadTheAICarsBody) {
  const GameContent& content = test::AuthoredContent();
  Engine engine;
  AddSkidmarkManager(engine);
  VelkSmartAICar& car = BuildSmartAICar(engine, "AICar1", content.vehicles[0], OpponentContent{}, {}, Quaternion::identity());
  FitWheelColliderSkidmarks(car);
  // Fitted twice here as well, so the single emitter expected on each wheel also covers the AI
  // car's own fitting function.
  FitWheelColliderSkidmarks(car);
  engine.RunFrame(0.02);
  const auto wheels = car.gameObject().GetComponentsInChildren<WheelCollider>(true);
  ASSERT_EQ(wheels.size(), 4u);
  for (const WheelCollider* w : wheels) {
    const auto emitters = w->gameObject().GetComponents<VelkWheelCollider>();
    ASSERT_EQ(emitters.size(), 1u) << w->gameObject().Path();
    EXPECT_EQ(emitters[0]->carController.get(), &car);
    // Compared with the body the car itself holds, so an emitter that settled on some other
    // Rigidbody would fail.
    EXPECT_EQ(emitters[0]->carRigid.get(), car.rigid.get());
    EXPECT_EQ(emitters[0]->wheelCollider.get(), w);
    EXPECT_TRUE(emitters[0]->skidmarks);
  }
}

}  // namespace
}  // namespace vg
