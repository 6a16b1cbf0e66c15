// Control schemes: the same gestures give the steering each scheme promises.
#include <gtest/gtest.h>

#include "platform/vehicle/DriveInput.h"

namespace vg::test {
namespace {

using Scheme = VehicleSettings::MobileController;

TEST(DriveInputTest, PedalsTakeTheLargestOfTheirSourcesInEveryScheme) {
  for (Scheme s : {Scheme::TouchScreen, Scheme::Gyro, Scheme::SteeringWheel}) {
    // A new mapper for each scheme, so no steering state carries over from the one before.
    DriveInput input;
    DriveInputSample in;
    in.axes.throttle = 0.4f;
    in.touch.throttle = 1;
    // Brake and handbrake each come from a single source; the sources left at zero must not pull
    // them down.
    in.keys.brake = 1;
    in.axes.boost = 2.0f;  // out of range: held to 1
    in.touch.handbrake = 1;
    const DriveControls c = input.Map(s, in, 0.02f);
    EXPECT_EQ(c.throttle, 1);
    EXPECT_EQ(c.brake, 1);
    EXPECT_EQ(c.boost, 1);
    EXPECT_EQ(c.handbrake, 1);
  }
}

TEST(DriveInputTest, EachSchemeSteersItsOwnWay) {
  struct Case {
    const char* what;
    Scheme scheme;
    DriveInputSample in;
    // Calls to Map with the same sample, 0.02 s each; only the last result is compared with steer.
    int frames;
    float steer;
  };
  DriveInputSample arrowsRight;
  arrowsRight.touch.steer = 1;
  DriveInputSample tilt;
  tilt.axes.steer = 0.3f;
  DriveInputSample smallTilt;
  // 0.03 must read as zero, while the 0.3 above must come through whole, with no dead zone
  // subtracted.
  smallTilt.axes.steer = 0.03f;
  DriveInputSample keyLeft;
  keyLeft.keys.steer = -1;
  DriveInputSample wheelHeld;
  wheelHeld.wheelHeld = true;
  // Degrees, with 270 as full lock: 135 / 270 gives a steer of 0.5.
  wheelHeld.wheelTouchAngle = 135;
  const Case cases[] = {
      {"buttons: an arrow is full lock at once", Scheme::TouchScreen, arrowsRight, 1, 1.0f},
      {"buttons: the arrows are ignored by tilt", Scheme::Gyro, arrowsRight, 1, 0.0f},
      {"tilt: the axis is the steering", Scheme::Gyro, tilt, 1, 0.3f},
      {"tilt: inside the dead zone is straight", Scheme::Gyro, smallTilt, 1, 0.0f},
      {"tilt: a key tips the device gradually", Scheme::Gyro, keyLeft, 10, -0.4f},
      {"wheel: a finger holds it at its angle", Scheme::SteeringWheel, wheelHeld, 1, 0.5f},
      {"wheel: a key turns it gradually", Scheme::SteeringWheel, keyLeft, 10, -540.0f * 0.2f / 270.0f},
      {"buttons: the keys are arrows", Scheme::TouchScreen, keyLeft, 1, -1.0f},
  };
  for (const Case& c : cases) {
    // Tilt and wheel angle build up over calls, so a shared mapper would start a case from the
    // last one's angle. Ten frames make 0.2 s: at 540 degrees a second a key turns the wheel 108
    // degrees, a steer of -0.4.
    DriveInput input;
    DriveControls out;
    for (int i = 0; i < c.frames; ++i) out = input.Map(c.scheme, c.in, 0.02f);
    EXPECT_NEAR(out.steer, c.steer, 1e-4f) << c.what;
  }
}

TEST(DriveInputTest, TheWheelSpringsBackWhenLetGo) {
  DriveInput input;
  DriveInputSample held;
  held.wheelHeld = true;
  held.wheelTouchAngle = 270;
  input.Map(Scheme::SteeringWheel, held, 0.02f);
  EXPECT_EQ(input.wheelAngle(), 270);
  // Let go, the wheel returns 72 degrees in 0.1 s, leaving 198.
  const DriveControls next = input.Map(Scheme::SteeringWheel, DriveInputSample{}, 0.1f);
  EXPECT_NEAR(next.steer, (270 - 72) / 270.0f, 1e-4f);
  // Three more steps cover the 198 degrees; the rest show that it stops at exactly zero without
  // swinging past.
  for (int i = 0; i < 10; ++i) input.Map(Scheme::SteeringWheel, DriveInputSample{}, 0.1f);
  EXPECT_EQ(input.wheelAngle(), 0);
}

}  // namespace
}  // namespace vg::test
