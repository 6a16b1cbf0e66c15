// The grip of a body's slow wheels as rows of Bullet's solver: each holding wheel cancels the
// body's velocity at its contact (relative to the ground) along its heading when braked and
// across it, within the impulse its tyre can give over the step. Solved with the contacts
// and joints, so a parked truck and its trailer hold together instead of each cancelling
// only its own share. The wheel step fills the rows before every physics step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace vg {

class WheelHold : public btTypedConstraint {
 public:
  explicit WheelHold(btRigidBody& body);

  // Without rows it is switched off, so the solver passes it by in every iteration (a
  // constraint without rows solves nothing either way).
  void Clear() {
    rows_.clear();
    setEnabled(false);
  }
  // `at` relative to the body's centre of mass; `groundVelocity` of the ground at the contact.
  void Add(const btVector3& at, const btVector3& direction, float maxImpulse, const btVector3& groundVelocity);
  bool empty() const { return rows_.empty(); }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  struct Row {
    btVector3 at, direction;
    float maxImpulse = 0;
    float target = 0;  // the ground's speed along the direction
  };
  std::vector<Row> rows_;
};

}  // namespace vg
