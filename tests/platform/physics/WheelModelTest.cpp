// The tyre model on its own: its slip angle against the library's atan, how many substeps a
// step takes where they are needed and where not, and that it drives as ten fixed ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/physics/WheelModel.h"

namespace vg {
namespace {

TEST(WheelModel, SlipAngleMatchesAtanToFloatPrecision) {
  // Both folds of the argument (below tan π/8, up to tan 3π/8, beyond) and both signs.
  float worst = 0;
  for (float vx : {0.0f, -3.0f, 12.0f, 60.0f})
    for (float vy = -400; vy <= 400; vy += 0.0625f) {
      const double exact = std::atan(static_cast<double>(vy / (std::fabs(vx) + 1.0f)));
      const float got = WheelModel::SidewaysSlip(vx, vy);
      if (exact == 0 || std::fabs(exact) < 1e-5) continue;  // below the model's dead zone
      worst = std::max(worst, static_cast<float>(std::fabs((got - exact) / exact)));
    }
  EXPECT_LT(worst, 3 * std::numeric_limits<float>::epsilon());
  EXPECT_FLOAT_EQ(WheelModel::SidewaysSlip(0, std::numeric_limits<float>::infinity()), 1.5707964f);
  EXPECT_TRUE(std::isnan(WheelModel::SidewaysSlip(0, std::nanf(""))));
}

TEST(WheelModel, SubstepsOnlyWhereTheTyreNeedsThem) {
  // A quarter of a 1,200 kg car on a 20 kg wheel of 0.35 m.
  WheelModel::Input base;
  base.radius = 0.35f;
  base.inertia = 0.5f * 20 * 0.35f * 0.35f;
  base.quarterMass = 300;
  base.load = 2950;
  base.forward = WheelFrictionCurve::Forward();
  base.sideways = WheelFrictionCurve::Sideways();
  struct Case {
    const char* name;
    float vx, vy, omegaRim, load, motor, brake, extremumSlip;
    int lo, hi;
  };
  const Case cases[] = {
      {"in the air", 30, 0, 30, 0, 500, 0, 0.4f, 1, 1},
      // Fast and lightly worked: few.
      {"cruising", 40, 0.5f, 40, 2950, 100, 0, 0.4f, 1, 3},
      {"pulling at speed", 40, 0, 41, 2950, 800, 0, 0.4f, 1, 3},
      {"braking hard at speed", 30, 0, 25, 2950, 0, 3000, 0.4f, 2, 9},
      // Slow, landing, driven from rest, past the peak, or a curve with no slope to follow:
      // all of them.
      {"parked", 0, 0, 0, 2950, 0, 0, 0.4f, 10, 10},
      {"creeping", 2, 0, 2, 2950, 0, 0, 0.4f, 10, 10},
      {"landing hard", 30, 0, 30, 40000, 0, 0, 0.4f, 10, 10},
      {"full throttle from rest", 0, 0, 0, 2950, 1500, 0, 0.4f, 10, 10},
      {"spinning at speed", 30, 0, 60, 2950, 0, 0, 0.4f, 10, 10},
      {"cornering near the grip limit", 30, 8, 30, 2950, 0, 0, 0.4f, 10, 10},
      {"a step-shaped curve", 40, 0, 40, 2950, 0, 0, 0, 10, 10},
  };
  for (const Case& c : cases) {
    WheelModel::Input in = base;
    in.vx = c.vx;
    in.vy = c.vy;
    in.omega = c.omegaRim / in.radius;
    in.load = c.load;
    in.motorTorque = c.motor;
    in.brakeTorque = c.brake;
    in.forward.extremumSlip = c.extremumSlip;
    const int n = WheelModel::Substeps(in);
    EXPECT_GE(n, c.lo) << c.name;
    EXPECT_LE(n, c.hi) << c.name;
  }
  WheelModel::Input bad = base;
  bad.vx = std::nanf("");
  EXPECT_EQ(WheelModel::Substeps(bad), WheelModel::kSubsteps);
}

// A quarter car on the tyre alone for half a second: its speeds at the end.
struct QuarterRun {
  float vx, vy, rim;
};
QuarterRun RunQuarter(WheelModel::Input in, int substeps) {
  in.substeps = substeps;
  for (int step = 0; step < 25; ++step) {
    const WheelModel::Output out = WheelModel::Solve(in);
    in.vx += out.fx / in.quarterMass * in.dt;
    in.vy += out.fy / in.quarterMass * in.dt;
    in.omega = out.omega;
  }
  return {in.vx, in.vy, in.omega * in.radius};
}

TEST(WheelModel, DrivesAsTenSubstepsDo) {
  // Slow to fast, free, driven, braked and cornering, light to heavy: each against ten fixed
  // substeps over half a second of driving.
  float worst = 0;
  std::string where;
  for (float vx : {0.5f, 2.0f, 5.0f, 10.0f, 15.0f, 25.0f, 40.0f, 60.0f})
    for (float slipAngle : {0.0f, 0.02f, 0.08f})
      for (float torque : {-1500.0f, 0.0f, 300.0f, 1500.0f})
        for (float load : {1500.0f, 2950.0f, 9000.0f}) {
          WheelModel::Input in;
          in.radius = 0.35f;
          in.inertia = 0.5f * 20 * 0.35f * 0.35f;
          in.quarterMass = 300;
          in.forward = WheelFrictionCurve::Forward();
          in.sideways = WheelFrictionCurve::Sideways();
          in.load = load;
          in.vx = vx;
          in.vy = vx * std::tan(slipAngle);
          in.omega = vx / in.radius;
          in.motorTorque = torque > 0 ? torque : 0;
          in.brakeTorque = torque < 0 ? -torque : 0;
          const QuarterRun a = RunQuarter(in, 0), b = RunQuarter(in, WheelModel::kSubsteps);
          // The body within 2 % of its speed or 0.1 m/s, the rim within 2 % of its own.
          const float body = std::max(0.1f, 0.02f * std::fabs(b.vx)), rim = std::max(0.1f, 0.02f * std::fabs(b.rim));
          const float off = std::max({std::fabs(a.vx - b.vx) / body, std::fabs(a.vy - b.vy) / body,
                                      std::fabs(a.rim - b.rim) / rim});
          if (off > worst) {
            worst = off;
            where = "vx " + std::to_string(vx) + " slip angle " + std::to_string(slipAngle) + " torque " +
                    std::to_string(torque) + " load " + std::to_string(load);
          }
        }
  EXPECT_LT(worst, 1.0f) << where;
}

}  // namespace
}  // namespace vg
