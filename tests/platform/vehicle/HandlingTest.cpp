// Each car's own feel: on a 30 m skidpad the lateral grip differs by type as the vehicle
// content authors it, the coupe holding the most and the monster truck the least.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numeric>

#include "DrivingWorld.h"

namespace vg::test {
namespace {

constexpr float kRadius = 30;

// Lateral acceleration (g) the car holds round a circle of kRadius, the speed rising slowly
// until it can no longer keep to the circle: the best one-second average on it.
float SkidpadGrip(DrivingWorld& w, CarController& car) {
  const Vector3 centre = DrivingWorld::Pos(car) + car.gameObject().right() * kRadius;
  std::deque<float> window;
  float best = 0, target = 6;
  for (int i = 0; i < static_cast<int>(90 / DrivingWorld::dt); ++i) {
    const Vector3 p = DrivingWorld::Pos(car);
    Vector3 out = p - centre;
    out.y = 0;
    const float d = out.magnitude();
    if (i * DrivingWorld::dt > 8 && std::fabs(d - kRadius) > 4) break;  // off the circle: past the grip
    const Vector3 tangent = Vector3::Cross(Vector3::up(), out / d);  // clockwise, seen from above
    const Vector3 f = car.gameObject().forward();
    const float headingError = std::asin(std::clamp(Vector3::Cross(f, tangent).y, -1.0f, 1.0f));
    const float steer = std::clamp(2.0f * headingError + 0.15f * (d - kRadius) + 0.5f, -1.0f, 1.0f);
    target += 0.25f * DrivingWorld::dt;
    car.controls = {.throttle = std::clamp((target - car.forwardSpeed) * 0.5f, 0.0f, 1.0f),
                    .brake = car.forwardSpeed > target + 1 ? 0.3f : 0.0f,
                    .steer = steer};
    w.engine.RunFrame(DrivingWorld::dt);
    window.push_back(car.forwardSpeed * car.forwardSpeed / d / 9.81f);
    if (window.size() > 50) window.pop_front();
    if (window.size() == 50 && std::fabs(d - kRadius) < 2)
      best = std::max(best, std::accumulate(window.begin(), window.end(), 0.0f) / 50);
  }
  return best;
}

TEST_F(DrivingWorld, LateralGripOnASkidpadDiffersByCarType) {
  float grip[6] = {};
  for (int number = 1; number <= 5; ++number) {
    CarController& car = Spawn(number, 0, {0, 0, -1000});
    Steps(25);
    grip[number] = SkidpadGrip(*this, car);
    EXPECT_GT(grip[number], 0.5f) << "car " << number;
    engine.DestroyImmediate(car.gameObject());
  }
  EXPECT_GE(grip[2] - grip[3], 0.3f) << "coupe " << grip[2] << " g, monster truck " << grip[3] << " g";
  for (int number : {1, 4, 5}) {
    EXPECT_LT(grip[number], grip[2]) << "car " << number << ": the coupe grips the most";
    EXPECT_GT(grip[number], grip[3]) << "car " << number << ": the monster truck slides first";
  }
}

}  // namespace
}  // namespace vg::test
