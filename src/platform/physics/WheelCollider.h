// A wheel on a rigid body: a suspension ray along the body's down axis from the wheel's
// centre, a spinning wheel with its own inertia, and a slip-based tyre model. Put it on a
// child object of the body; its object's position (plus `center`) is the wheel centre at
// full compression. Torques are N·m, steerAngle is degrees about the body's up axis
// (positive turns right).
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/Quaternion.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace vg {

struct JointSpring {
  float spring = 35000.0f;     // N/m
  float damper = 4500.0f;      // N·s/m
  float targetPosition = 0.5f; // rest compression: 0 fully extended, 1 fully compressed
};

class WheelCollider : public Collider {
 public:
  float mass = 20.0f;
  float radius = 0.5f;
  float wheelDampingRate = 0.25f;
  float suspensionDistance = 0.3f;
  float forceAppPointDistance = 0.0f;  // height of the tyre-force point above the contact
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction = WheelFrictionCurve::Forward();
  WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::Sideways();

  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  float sprungMass() const { return sprungMass_; }
  // False and all zeros while airborne.
  bool GetGroundHit(WheelHit& hit) const;
  // The same contact without a copy: null while airborne. Valid until the next step.
  const WheelHit* groundHit() const { return grounded_ && isActiveAndEnabled() ? &hit_ : nullptr; }
  // Where the wheel's model goes: centre after suspension travel, rotation with steer and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // Stops the wheel turning: a car put down at rest must not roll off on its old spin.
  void StopSpin();

 private:
  friend class WheelStep;
  float rpm_ = 0;
  float omega_ = 0;        // spin, rad/s
  float spinAngle_ = 0;    // degrees, for the model
  float compression_ = 0;  // metres, 0 fully extended
  float sprungMass_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  Vector3 posePosition_;
  Quaternion poseRotation_;
  // The curves as last found usable: unchanged curves are not checked again.
  WheelFrictionCurve checkedForward_ = WheelFrictionCurve::Forward();
  WheelFrictionCurve checkedSideways_ = WheelFrictionCurve::Sideways();
  Quaternion steerTurn_;  // AngleAxis(steerTurnAngle_, up), made when the angle changes, for the tyre and the pose
  float steerTurnAngle_ = 0;
  bool hasPose_ = false;
};

}  // namespace vg
