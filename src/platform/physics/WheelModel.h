// One wheel's tyre and spin over one physics step, without Bullet: slips from the contact
// velocity and the wheel's spin, friction from the curves, the spin from the torques. It
// runs in substeps, each wheel seen as a quarter of the car, so that a stiff tyre on a light
// wheel stays stable at a 0.02 s step: as many as the tyre's stiffness needs at the step's
// speed and load, up to kSubsteps (a slow or landing wheel takes them all, a fast one 2 or 3).
#pragma once

#include <span>

#include "platform/physics/WheelFrictionCurve.h"

namespace vg {

struct WheelModel {
  static constexpr int kSubsteps = 10;  // the most a step takes

  struct Input {
    float vx = 0, vy = 0;  // contact velocity along the wheel's forward and sideways axes
    float ax = 0, ay = 0;  // gravity along the same axes: what the tyre must hold on a slope
    float load = 0;        // suspension force, N; 0 in the air
    float omega = 0;       // spin, rad/s
    float radius = 0.5f, inertia = 2.5f;
    float motorTorque = 0, brakeTorque = 0, dampingRate = 0.25f;
    float quarterMass = 250;  // the share of the body this wheel carries
    WheelFrictionCurve forward, sideways;
    float dt = 0.02f;
    int substeps = 0;  // 0: as many as the tyre needs (Substeps); else this many, up to kSubsteps
  };
  struct Output {
    float fx = 0, fy = 0;  // mean tyre force over the step along forward and sideways, N
    float omega = 0;
    float forwardSlip = 0, sidewaysSlip = 0;
  };

  // Longitudinal slip: 0 rolling freely, positive under wheelspin, -v/(v+0.1) locked.
  static float ForwardSlip(float vx, float omega, float radius);
  // Slip angle in radians; positive when the contact slides to the right.
  static float SidewaysSlip(float vx, float vy);
  // How many substeps the step needs: enough that none takes more than a fraction of the
  // slip the tyre works on (the tyre's steepest rise against the mass it pushes).
  static int Substeps(const Input& in);
  static Output Solve(const Input& in);
  // Several wheels at once (one car's), kLanes to a pass, each lane taking its own substeps:
  // every output is bit for bit what Solve gives that wheel alone. out.size() >= in.size().
  // The lanes run on the best instruction set the processor offers; every set gives the same
  // bits, and Baseline is there for the tests to hold them to it.
  static constexpr int kLanes = 4;
  enum class InstructionSet { Best, Baseline };
  static void Solve(std::span<const Input> in, std::span<Output> out, InstructionSet set = InstructionSet::Best);
};

}  // namespace vg
