// Rows of the wheels' holding grip for Bullet's solver (a type of its own: no built-in constraint).
#include "platform/physics/WheelHold.h"

namespace vg {

WheelHold::WheelHold(btRigidBody& body) : btTypedConstraint(MAX_CONSTRAINT_TYPE, body) { rows_.reserve(8); }

void WheelHold::Add(const btVector3& at, const btVector3& direction, float maxImpulse, const btVector3& groundVelocity) {
  // Written as a negated test so that NaN is dropped along with zero and negative impulses, which
  // would give empty or inverted limits below.
  if (!(maxImpulse > 0)) return;
  rows_.push_back({at, direction, maxImpulse, groundVelocity.dot(direction)});
  setEnabled(true);
}

void WheelHold::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = static_cast<int>(rows_.size());
  info->nub = 0;
}

void WheelHold::getInfo2(btConstraintInfo2* info) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const int at = static_cast<int>(i) * info->rowskip;
    // The contact's speed along the direction is v·d + ω·(at × d), so this cross product is the
    // row's angular part.
    const btVector3 arm = r.at.cross(r.direction);
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[at + k] = r.direction[k];
      info->m_J1angularAxis[at + k] = arm[k];
    }
    // The solver drives the row towards this speed: 0 on still ground, the ground's own on a
    // moving one.
    info->m_constraintError[at] = r.target;
    // Equal limits both ways, since grip resists sliding in either sense.
    info->m_lowerLimit[at] = -r.maxImpulse;
    info->m_upperLimit[at] = r.maxImpulse;
  }
}

}  // namespace vg
