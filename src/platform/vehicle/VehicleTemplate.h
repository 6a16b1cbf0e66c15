// A car as authored data: its body, four wheels, drive, boost and what it pulls or carries.
// The content loader fills one per profile car; the spawner builds a car object from it.
// Positions are in the car's own space (x right, y up, z forward), in metres.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Vector3.h"

namespace vg {

struct VehicleTemplate {
  struct Body {
    Vector3 size{1.9f, 1.1f, 4.2f};      // the main collider's box
    float mass = 1200;                   // kg
    Vector3 centerOfMass{0, -0.4f, 0};   // kept low so stunts land on the wheels
  };
  struct Wheel {
    Vector3 position;                    // the wheel's centre at full compression
    float radius = 0.4f;
    float suspensionDistance = 0.25f;
    float spring = 35000;                // N/m
    float damper = 4500;                 // N·s/m
    bool steer = false;
    bool drive = false;
  };
  // Engine pull over speed: `factor` of the full torque at `speed` = this fraction of the top
  // speed. Keys ascend in speed; the pull is zero at and past the top speed.
  struct TorqueKey {
    float speed = 0;
    float factor = 1;
  };
  struct Drive {
    std::vector<TorqueKey> torqueCurve{{0, 1}, {1, 0.4f}};
    std::vector<float> gears{3.2f, 2.1f, 1.5f, 1.1f, 0.85f};  // forward ratios, first gear first
    float brakeTorque = 2500;            // N·m per wheel at full pedal
    float steerLockMin = 25;             // degrees: the steer lock at the lowest Control
    float steerLockMax = 38;             // ... and as Control grows without bound
    float maxSpeedKmh = 400;             // the chassis' ceiling: no stat drives it faster
    float idleRPM = 900, maxRPM = 6500;
  };
  struct Boost {
    float acceleration = 4.0f;           // m/s² pushed at the centre of mass at N2O 100
    float seconds = 4.0f;                // a full tank at N2O 100
    float topSpeedGain = 0.25f;          // boosting lifts the top speed by this share at N2O 100
  };
  // How the car feels beside its stats: multipliers of 1 drive as the stats say.
  struct Handling {
    float grip = 1;           // sideways tyre grip
    float rollStiffness = 1;  // the anti-roll bars
    float steerHelp = 1;      // the behaviour preset's steering help
  };
  // A trailer on a hitch behind the truck: its own body on a joint.
  struct Trailer {
    Vector3 size{2.2f, 1.6f, 5.0f};
    float mass = 900;
    Vector3 hitch{0, -0.2f, -2.3f};      // on the truck, where the joint sits
    float length = 5.6f;                 // hitch to trailer axle
    float wheelRadius = 0.4f;
  };
  // An open bed with low walls that holds loose cargo.
  struct CargoBed {
    Vector3 center{0, 0.6f, -1.1f};
    Vector3 size{1.8f, 0.5f, 2.0f};      // inner size; walls stand on its rim
  };

  int car = 0;                           // the profile car number this template is for
  std::string name;
  Body body;
  std::array<Wheel, 4> wheels;           // front left, front right, rear left, rear right
  Drive drive;
  Boost boost;
  Handling handling;
  std::optional<Trailer> trailer;
  std::optional<CargoBed> cargoBed;

  float wheelbase() const { return wheels[0].position.z - wheels[2].position.z; }
  // How high the car's origin stands above flat ground when it rests on its springs.
  float rideHeight() const {
    float h = 0;
    for (const Wheel& w : wheels) h = std::max(h, w.radius + w.suspensionDistance * 0.5f - w.position.y);
    return h;
  }
};

}  // namespace vg
