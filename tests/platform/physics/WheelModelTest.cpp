// The tyre model on its own: its slip angle against the library's atan, how many substeps a
// step takes where they are needed and where not, that it drives as ten fixed ones do, and
// that a car's wheels solved together in lanes give each wheel's own answer bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/WheelModel.h"

namespace vg {
namespace {

// A quarter of a 1,200 kg car on a 20 kg wheel of 0.35 m.
WheelModel::Input QuarterWheel() {
  WheelModel::Input in;
  in.radius = 0.35f;
  in.inertia = 0.5f * 20 * 0.35f * 0.35f;
  in.quarterMass = 300;
  return in;
}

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
  WheelModel::Input base = QuarterWheel();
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
          WheelModel::Input in = QuarterWheel();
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

// Bit for bit, a NaN as any NaN.
bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}
std::string Differs(const WheelModel::Output& a, const WheelModel::Output& b) {
  std::string what;
  const auto check = [&](const char* name, float x, float y) {
    if (!Same(x, y)) what += std::string(" ") + name + " " + std::to_string(x) + " vs " + std::to_string(y);
  };
  check("fx", a.fx, b.fx);
  check("fy", a.fy, b.fy);
  check("omega", a.omega, b.omega);
  check("forwardSlip", a.forwardSlip, b.forwardSlip);
  check("sidewaysSlip", a.sidewaysSlip, b.sidewaysSlip);
  return what;
}

TEST(WheelModel, WheelsInLanesSolveAsEachAlone) {
  WheelModel::Input base = QuarterWheel();
  base.load = 2950;
  struct Case {
    const char* name;
    float vx, vy, omegaRim, load, motor, brake;
  };
  // Every branch of the model: the air, holding, each part of the curves, the grip circle,
  // the no-overshoot clamps, the brake stopping the spin, signed zeros and bad numbers.
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"in the air, driven", 30, 0, 30, 0, 500, 0},
      {"in the air, braked to a stop", 3, 0, 0.5f, 0, 0, 3000},
      {"parked", 0, 0, 0, 2950, 0, 0},
      {"parked, negative zeros", -0.0f, -0.0f, -0.0f, 2950, -0.0f, 0},
      {"held by the brake", 0.1f, 0.05f, 0, 2950, 0, 2000},
      {"creeping", 2, 0, 2, 2950, 0, 0},
      {"cruising", 40, 0.5f, 40, 2950, 100, 0},
      {"full throttle from rest", 0, 0, 0, 2950, 1500, 0},
      {"spinning at speed", 30, 0, 60, 2950, 0, 0},
      {"locked and sliding", 25, 0, 0, 2950, 0, 5000},
      {"braking hard at speed", 30, 0, 25, 2950, 0, 3000},
      {"cornering near the grip limit", 30, 8, 30, 2950, 0, 0},
      {"sliding sideways fast", 3, 20, 3, 2950, 0, 0},
      {"reversing", -8, -1, -8, 2950, -400, 0},
      {"landing hard", 30, 0, 30, 40000, 0, 0},
      {"a negative brake", 10, 0, 10, 2950, 0, -50},
      {"no load", 10, 1, 10, -0.0f, 0, 0},
      {"a NaN speed", nan, 0, 10, 2950, 0, 0},
      {"an infinite load", 10, 0, 10, inf, 0, 0},
      {"a NaN load", 10, 0, 10, nan, 200, 0},
  };
  std::vector<WheelModel::Input> inputs;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    WheelModel::Input in = base;
    in.vx = c.vx, in.vy = c.vy, in.omega = c.omegaRim / in.radius, in.load = c.load;
    in.motorTorque = c.motor, in.brakeTorque = c.brake;
    in.ax = 0.6f, in.ay = -0.3f;  // on a slope
    inputs.push_back(in);
    names.push_back(c.name);
    in.forward.extremumSlip = 0;  // a step-shaped curve
    in.sideways.stiffness = 1.6f;
    inputs.push_back(in);
    names.push_back(std::string(c.name) + ", a step-shaped forward curve");
  }
  // The substeps asked for, and more than the most.
  for (int substeps : {3, WheelModel::kSubsteps + 2}) {
    WheelModel::Input in = inputs[12];
    in.substeps = substeps;
    inputs.push_back(in);
    names.push_back(names[12] + ", " + std::to_string(substeps) + " substeps asked for");
  }
  // A need of substeps on each side of whole numbers: a slow wheel whose speed sets it.
  for (float vx = 3.0f; vx < 40.0f; vx *= 1.07f) {
    WheelModel::Input in = base;
    in.vx = vx, in.omega = vx / in.radius * 1.001f, in.load = 2950;
    inputs.push_back(in);
    names.push_back("rolling at " + std::to_string(vx));
  }
  // Every window of one to five neighbours in one call (five takes two passes), so that lanes
  // with few and many substeps, on the ground and in the air, run side by side.
  for (auto set : {WheelModel::InstructionSet::Best, WheelModel::InstructionSet::Baseline})
    for (std::size_t count = 1; count <= 5; ++count)
      for (std::size_t first = 0; first + count <= inputs.size(); ++first) {
        std::vector<WheelModel::Output> together(count);
        WheelModel::Solve(std::span(inputs).subspan(first, count), together, set);
        for (std::size_t k = 0; k < count; ++k) {
          const std::string what = Differs(together[k], WheelModel::Solve(inputs[first + k]));
          EXPECT_TRUE(what.empty()) << names[first + k] << " in lane " << k << " of " << count
                                    << (set == WheelModel::InstructionSet::Best ? "" : ", baseline") << ":" << what;
        }
      }
}

}  // namespace
}  // namespace vg
