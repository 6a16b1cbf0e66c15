// A respawn puts a car at rest: its wheels stop spinning, and a truck's trailer stands on
// its hitch behind it, straight and still, however far it had swung out.
#include <gtest/gtest.h>

#include <cmath>

#include "DrivingWorld.h"

namespace vg::test {
namespace {

float Bend(const TruckTrailer& trailer, const CarController& truck) {
  const float bend = std::fabs(Yaw(trailer.gameObject()) - Yaw(truck.gameObject()));
  return std::min(bend, 360 - bend);
}

TEST_F(DrivingWorld, AResetPutsTheTrailerBackOnItsHitchAlignedAndAtRest) {
  // No steering help, which keeps a trailer straight: it must swing out to be put back.
  VehicleSettings::Instance().behaviorType = VehicleSettings::BehaviorType::Simulator;
  CarController& truck = Spawn(5, 0, {0, 0, 0});
  TruckTrailer& trailer = *truck.gameObject().GetComponentInChildren<TruckTrailer>();
  Steps(50);
  for (int reset = 1; reset <= 3; ++reset) {
    SCOPED_TRACE(testing::Message() << "reset " << reset);
    // A hard turn until the trailer has swung well out.
    DriveUntil(truck, {.throttle = 1}, 8, [&] { return truck.forwardSpeed > 12; });
    DriveUntil(truck, {.throttle = 0.5f, .steer = 1}, 8, [&] { return Bend(trailer, truck) > 35; });
    ASSERT_GT(Bend(trailer, truck), 20.0f);
    truck.controls = {};
    truck.PlaceAtRest({reset * 30.0f, 3, 0}, Quaternion::Euler(0, 90.0f * reset, 0));
    EXPECT_LT(trailer.HitchGap(), 0.05f) << "on its hitch at once";
    EXPECT_LT(Bend(trailer, truck), 1.0f);
    Steps(100);
    EXPECT_LT(trailer.HitchGap(), 0.05f);
    EXPECT_LT(Bend(trailer, truck), 2.0f);
    EXPECT_LT(trailer.rigid->velocity().magnitude(), 0.1f);
    EXPECT_LT(truck.rigid->velocity().magnitude(), 0.1f);
  }
}

TEST_F(DrivingWorld, AResetStopsTheWheelsSoTheCarStaysWhereItWasPut) {
  for (int number : {2, 3, 5}) {
    SCOPED_TRACE(testing::Message() << "car " << number);
    CarController& car = Spawn(number);
    Steps(25);
    DriveUntil(car, {.throttle = 1}, 4, [] { return false; });
    car.controls = {};
    car.PlaceAtRest({40, car.carTemplate.rideHeight() + 0.3f, 0}, Quaternion::identity());
    for (const auto& w : car.wheels) EXPECT_EQ(w->rpm(), 0.0f);
    Steps(75);  // down onto the springs
    const Vector3 settled = Pos(car);
    Steps(100);
    EXPECT_LT(car.rigid->velocity().magnitude() * 3.6f, 0.2f);
    EXPECT_LT(Vector3::Distance(settled, Pos(car)), 0.05f);
    engine.DestroyImmediate(car.gameObject());
  }
}

}  // namespace
}  // namespace vg::test
