// Tyre forces and wheel spin in substeps, and the friction curve.
#include "platform/physics/WheelModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vg {
namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
float Tiny(float v) { return std::fabs(v) < 1e-5f ? 0.0f : v; }
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float v;
  if (extremumSlip <= 0) {
    v = s <= 0 ? 0 : extremumValue;
  } else if (s < extremumSlip) {
    const float t = s / extremumSlip;
    v = extremumValue * t * (2 - t);
  } else if (s < asymptoteSlip) {
    const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * (3 * u * u - 2 * u * u * u);
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

namespace {
// atan to float precision (within 2 ulp) without the library's general path: the argument is
// folded below tan(π/8) and a short odd polynomial does the rest.
float Atan(float x) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float a = std::fabs(x);
  float base = 0, t = a;
  if (a > 2.414213562f) {
    base = kPi / 2;
    t = -1.0f / a;
  } else if (a > 0.414213562f) {
    base = kPi / 4;
    t = (a - 1.0f) / (a + 1.0f);
  }
  const float z = t * t;
  const float p = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * t + t;
  return std::copysign(base + p, x);
}

// A friction curve with its divisions done once per step: the substeps only multiply.
struct Curve {
  float slip, value, asymptoteSlip, asymptoteValue, perSlip, perSpan;
  Curve(const WheelFrictionCurve& c, float load)
      : slip(c.extremumSlip),
        value(c.extremumValue * c.stiffness * load),
        asymptoteSlip(c.asymptoteSlip),
        asymptoteValue(c.asymptoteValue * c.stiffness * load),
        perSlip(c.extremumSlip > 0 ? 1.0f / c.extremumSlip : 0.0f),
        perSpan(c.asymptoteSlip > c.extremumSlip ? 1.0f / (c.asymptoteSlip - c.extremumSlip) : 0.0f) {}
  // The force at |s|, the load included; as WheelFrictionCurve::Evaluate.
  float Force(float s) const {
    s = std::fabs(s);
    if (slip <= 0) return s <= 0 ? 0 : value;
    if (s < slip) {
      const float t = s * perSlip;
      return value * t * (2 - t);
    }
    if (s < asymptoteSlip) {
      const float u = (s - slip) * perSpan;
      return value + (asymptoteValue - value) * (u * u * (3 - 2 * u));
    }
    return asymptoteValue;
  }
};

// Mass that a longitudinal impulse at the contact sees when the wheel may spin: the quarter
// body against the wheel's inertia.
float ReducedMass(float m, float r, float inertia) { return 1.0f / (1.0f / m + r * r / inertia); }
// The curve's steepest rise per unit of slip (at zero slip), stiffness included.
float Steepest(const WheelFrictionCurve& c) {
  return c.extremumSlip > 0 ? 2 * c.extremumValue * c.stiffness / c.extremumSlip
                            : std::numeric_limits<float>::infinity();
}
// Of the extremum slip, where the tyre counts as working at its peak.
constexpr float kNearPeak = 1.0f;
}  // namespace

float WheelModel::ForwardSlip(float vx, float omega, float radius) {
  const float wr = omega * radius;
  return Tiny((wr - vx) / (std::max(std::fabs(vx), std::fabs(wr)) + 0.1f));
}

float WheelModel::SidewaysSlip(float vx, float vy) { return Tiny(Atan(vy / (std::fabs(vx) + 1.0f))); }

int WheelModel::Substeps(const Input& in) {
  if (!(in.load > 0)) return 1;  // in the air only the spin moves, and it is not stiff
  const float inertia = std::max(in.inertia, 1e-4f);
  const float m = std::max(in.quarterMass, 1e-3f);
  const float r = in.radius;
  // Near its peak the tyre's force no longer follows the slip in proportion, and past it the
  // slip runs away: there the substeps follow it closely.
  // (|atan q| <= |q|: the slip angle is only worked out when its tangent could pass the peak.)
  const float peakAngle = kNearPeak * in.sideways.extremumSlip;
  if (std::fabs(ForwardSlip(in.vx, in.omega, r)) > kNearPeak * in.forward.extremumSlip ||
      (std::fabs(in.vy / (std::fabs(in.vx) + 1.0f)) > peakAngle && std::fabs(SidewaysSlip(in.vx, in.vy)) > peakAngle))
    return kSubsteps;
  const float rolling = std::max(std::fabs(in.vx), std::fabs(in.omega * r)) + 0.1f;
  // Rates (1/s) at which the tyre's force takes each slip away: the forward slip against the
  // reduced mass, the slip angle against the quarter body. A substep takes at most all of it.
  const float along = in.load * Steepest(in.forward) / ReducedMass(m, r, inertia) / rolling;
  const float across = in.load * Steepest(in.sideways) / m / (std::fabs(in.vx) + 1.0f);
  // The slip that the motor and the brake alone would add in a step, in half extremum slips:
  // a substep must not carry the tyre more than half way to its peak before its force
  // answers, so that the slip it reports stays near the one it holds.
  const float torque = (std::fabs(in.motorTorque) + std::fabs(in.brakeTorque)) * r / inertia / rolling /
                       std::max(0.5f * in.forward.extremumSlip, 1e-3f);
  const float need = std::ceil(std::max(std::max(along, across) * in.dt, torque * in.dt));
  return std::isnan(need) || need >= kSubsteps ? kSubsteps : std::max(1, static_cast<int>(need));
}

WheelModel::Output WheelModel::Solve(const Input& in) {
  Output out;
  const int n = in.substeps > 0 ? std::min(in.substeps, kSubsteps) : Substeps(in);
  const float h = in.dt / static_cast<float>(n);
  const float inertia = std::max(in.inertia, 1e-4f);
  const float m = std::max(in.quarterMass, 1e-3f);
  const float r = in.radius;
  const float reduced = ReducedMass(m, r, inertia);
  const float peak = std::max(in.forward.extremumValue * in.forward.stiffness,
                              in.sideways.extremumValue * in.sideways.stiffness);
  const float peakLoad = peak * in.load;
  const float perMass = h / m, perInertia = h / inertia, perStep = 1.0f / h;
  const float brake = std::max(0.0f, in.brakeTorque) * perInertia;
  const Curve forward(in.forward, in.load), sideways(in.sideways, in.load);
  float vx = in.vx, vy = in.vy, omega = in.omega;
  float sumX = 0, sumY = 0;
  for (int i = 0; i < n; ++i) {
    float fx = 0, fy = 0;
    if (in.load > 0) {
      vx += in.ax * h;  // the step's gravity arrives while the tyre works, not after it
      vy += in.ay * h;
      const float sx = ForwardSlip(vx, omega, r);
      const float sy = SidewaysSlip(vx, vy);
      out.forwardSlip = sx;
      out.sidewaysSlip = sy;
      fx = Sign(sx) * forward.Force(sx);
      fy = -Sign(sy) * sideways.Force(sy);
      const float f2 = fx * fx + fy * fy;
      if (f2 > peakLoad * peakLoad) {
        const float k = peakLoad / std::sqrt(f2);
        fx *= k;
        fy *= k;
      }
      // Never more than what cancels the sliding speed within the substep: no overshoot. A
      // wheel its brake holds still passes the push to the body alone; a free one also spins.
      const bool held = omega == 0 && in.brakeTorque >= std::fabs(fx) * r;
      const float mx = held ? m : reduced;
      const float maxX = mx * std::fabs(omega * r - vx) * perStep;
      const float maxY = m * std::fabs(vy) * perStep;
      fx = std::clamp(fx, -maxX, maxX);
      fy = std::clamp(fy, -maxY, maxY);
      vx += fx * perMass;
      vy += fy * perMass;
    }
    omega += (in.motorTorque - fx * r - in.dampingRate * omega) * perInertia;
    omega = std::fabs(omega) <= brake ? 0.0f : omega - Sign(omega) * brake;
    sumX += fx;
    sumY += fy;
  }
  out.fx = sumX / static_cast<float>(n);
  out.fy = sumY / static_cast<float>(n);
  out.omega = omega;
  if (in.load <= 0) out.forwardSlip = out.sidewaysSlip = 0;
  return out;
}

}  // namespace vg
