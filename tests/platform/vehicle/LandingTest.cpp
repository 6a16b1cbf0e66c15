// Cars in the air and at speed: off a ramp they level towards the deck and land on their
// wheels without the body striking it, and no speed they can reach takes them through a
// wall or a thin deck.
#include <gtest/gtest.h>

#include <cmath>

#include "DrivingWorld.h"
#include "platform/engine/Collision.h"

namespace vg::test {
namespace {

// Counts the solid hits a car's body collider takes, and with what.
struct Strikes : Component {
  int count = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.rigidbody == nullptr) ++count;  // the static deck or wall, not the car's own parts
  }
};

float Pitch(const GameObject& o) { return std::asin(std::clamp(o.forward().y, -1.0f, 1.0f)) * 57.29578f; }

struct RampWorld : DrivingWorld {
  static constexpr float kRamp = 7.6f;
  void SetUp() override {
    DrivingWorld::SetUp();
    // A 30 m ramp rising at 7.6° out of the flat, its lip 4 m up, then open ground.
    GameObject& ramp = engine.CreateObject("Ramp");
    const float length = 30;
    ramp.SetRotation(Quaternion::Euler(-kRamp, 0, 0));
    ramp.SetPosition({0, std::sin(kRamp / 57.29578f) * length / 2 - 0.5f, -900});
    ramp.AddComponent<BoxCollider>().size = {12, 1, length};
  }
};

TEST_F(RampWorld, EveryCarLandsOnItsWheelsLevelWithTheDeck) {
  for (int number = 1; number <= 5; ++number)
    for (bool fast : {false, true}) {
      SCOPED_TRACE(testing::Message() << "car " << number << (fast ? " at top speed" : " at 60 km/h"));
      CarController& car = Spawn(number, 0, {0, 0, fast ? -1900.0f : -1000.0f});
      Strikes& strikes = car.gameObject().Find("Body")->AddComponent<Strikes>();
      Steps(25);
      const float speed = fast ? car.tuning().topSpeed * 0.98f : 60 / 3.6f;
      // Up to speed, held there up the ramp and off its lip.
      for (int i = 0; i < static_cast<int>(80 / dt) && !(car.groundedWheels == 0 && Pos(car).z > -890); ++i) {
        car.controls = {.throttle = car.forwardSpeed < speed ? 1.0f : 0.3f};
        engine.RunFrame(dt);
      }
      ASSERT_EQ(car.groundedWheels, 0) << "off the lip";
      strikes.count = 0;
      DriveUntil(car, {}, 10, [&] { return car.groundedWheels > 0; });
      ASSERT_GT(car.groundedWheels, 0) << "down again";
      EXPECT_NEAR(Pitch(car.gameObject()), 0, 10.0f) << "pitch at the touchdown";
      EXPECT_LT(std::fabs(car.gameObject().right().y), std::sin(10 / 57.29578f)) << "roll at the touchdown";
      DriveUntil(car, {}, 1.5f, [] { return false; });
      EXPECT_EQ(car.groundedWheels, 4);
      EXPECT_EQ(strikes.count, 0) << "the body struck the deck";
      EXPECT_GT(car.gameObject().up().y, 0.97f);
      engine.DestroyImmediate(car.gameObject());
    }
}

TEST_F(DrivingWorld, NoCarPassesThroughAWallOrAThinDeck) {
  // A 1 m wall across the way, and a 0.3 m deck high above the ground.
  GameObject& wall = engine.CreateObject("Wall");
  wall.SetPosition({0, 2, -1000});
  wall.AddComponent<BoxCollider>().size = {40, 4, 1};
  GameObject& deck = engine.CreateObject("Deck");
  deck.SetPosition({300, 60, 0});
  deck.AddComponent<BoxCollider>().size = {40, 0.3f, 40};
  // Whether a step passes a surface depends on where the steps fall: eight phases each.
  for (int number = 1; number <= 5; ++number)
    for (int phase = 0; phase < 8; ++phase) {
      SCOPED_TRACE(testing::Message() << "car " << number << ", phase " << phase);
      CarController& car = Spawn(number, 5, {0, 0, -1100 + phase * 0.19f});
      Steps(25);
      // Into the wall at the boost's top speed.
      car.rigid->SetVelocity({0, 0, car.tuning().boostTopSpeed});
      DriveUntil(car, {.throttle = 1, .boost = 1}, 3, [] { return false; });
      EXPECT_LT(Pos(car).z, -1000.5f) << "through the wall";
      // Onto the deck from above at 60 m/s.
      car.PlaceAtRest({300, 75 + phase * 0.15f, 0}, Quaternion::identity());
      car.rigid->SetVelocity({0, -60, 0});
      DriveUntil(car, {}, 2, [] { return false; });
      EXPECT_GT(Pos(car).y, 60.15f) << "through the deck";
      engine.DestroyImmediate(car.gameObject());
    }
}

}  // namespace
}  // namespace vg::test
