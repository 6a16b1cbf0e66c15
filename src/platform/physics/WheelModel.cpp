// Tyre forces and wheel spin in substeps, and the friction curve.
#include "platform/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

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

float WheelModel::ForwardSlip(float vx, float omega, float radius) {
  const float wr = omega * radius;
  return Tiny((wr - vx) / (std::max(std::fabs(vx), std::fabs(wr)) + 0.1f));
}

float WheelModel::SidewaysSlip(float vx, float vy) { return Tiny(std::atan(vy / (std::fabs(vx) + 1.0f))); }

WheelModel::Output WheelModel::Solve(const Input& in) {
  Output out;
  const float h = in.dt / kSubsteps;
  const float inertia = std::max(in.inertia, 1e-4f);
  const float m = std::max(in.quarterMass, 1e-3f);
  const float r = in.radius;
  // Mass that a longitudinal impulse at the contact sees when the wheel may spin: the
  // quarter body against the wheel's inertia.
  const float reduced = 1.0f / (1.0f / m + r * r / inertia);
  const float peak = std::max(in.forward.extremumValue * in.forward.stiffness,
                              in.sideways.extremumValue * in.sideways.stiffness);
  float vx = in.vx, vy = in.vy, omega = in.omega;
  float sumX = 0, sumY = 0;
  for (int i = 0; i < kSubsteps; ++i) {
    float fx = 0, fy = 0;
    if (in.load > 0) {
      vx += in.ax * h;  // the step's gravity arrives while the tyre works, not after it
      vy += in.ay * h;
      const float sx = ForwardSlip(vx, omega, r);
      const float sy = SidewaysSlip(vx, vy);
      out.forwardSlip = sx;
      out.sidewaysSlip = sy;
      fx = Sign(sx) * in.forward.Evaluate(sx) * in.load;
      fy = -Sign(sy) * in.sideways.Evaluate(sy) * in.load;
      const float f = std::sqrt(fx * fx + fy * fy);
      if (f > peak * in.load && f > 0) {
        const float k = peak * in.load / f;
        fx *= k;
        fy *= k;
      }
      // Never more than what cancels the sliding speed within the substep: no overshoot. A
      // wheel its brake holds still passes the push to the body alone; a free one also spins.
      const bool held = omega == 0 && in.brakeTorque >= std::fabs(fx) * r;
      const float mx = held ? m : reduced;
      const float maxX = mx * std::fabs(omega * r - vx) / h;
      const float maxY = m * std::fabs(vy) / h;
      fx = std::clamp(fx, -maxX, maxX);
      fy = std::clamp(fy, -maxY, maxY);
      vx += fx / m * h;
      vy += fy / m * h;
    }
    omega += (in.motorTorque - fx * r - in.dampingRate * omega) / inertia * h;
    const float brake = std::max(0.0f, in.brakeTorque) / inertia * h;
    omega = std::fabs(omega) <= brake ? 0.0f : omega - Sign(omega) * brake;
    sumX += fx;
    sumY += fy;
  }
  out.fx = sumX / kSubsteps;
  out.fy = sumY / kSubsteps;
  out.omega = omega;
  if (in.load <= 0) out.forwardSlip = out.sidewaysSlip = 0;
  return out;
}

}  // namespace vg
