// Renderer interpolation: a body is drawn between its poses of the last two steps at the
// frame's factor, never blended across a teleport, and forgotten when it stops simulating.
#include <gtest/gtest.h>

#include "app/window/BodyPoseHistory.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace vg::test {
namespace {

struct History : ::testing::Test {
  History() {
    history = &engine.AddModule<BodyPoseHistory>();
    engine.RegisterScene("s", [this](Engine& e) {
      car = &e.CreateObject("Car");
      car->AddComponent<Rigidbody>();
      crate = &e.CreateObject("Crate");
      crate->AddComponent<Rigidbody>().isKinematic = true;
    });
    engine.LoadScene("s");
    engine.RunFrame(0);
  }
  // One physics step that moved the car to p, as the physics module writes poses back.
  void StepTo(Vector3 p, Quaternion q = Quaternion::identity()) {
    car->SetPoseFromModule(p, q);
    history->AfterFixedStep(0.02f);
  }
  Vector3 Drawn(const GameObject& o, float alpha, bool& tracked) {
    BodyPoseHistory::Offset off;
    tracked = history->OffsetOf(o, alpha, off);
    return off.Apply(o.position());
  }

  Engine engine;
  BodyPoseHistory* history = nullptr;
  GameObject* car = nullptr;
  GameObject* crate = nullptr;
};

TEST_F(History, DrawsBetweenTheLastTwoStepsAtTheFactor) {
  StepTo({0, 0, 0});
  StepTo({10, 0, 2});
  struct Case {
    float alpha;
    Vector3 drawn;
  };
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{0.25f, {2.5f, 0, 0.5f}}, Case{1, {10, 0, 2}}}) {
    bool tracked = false;
    const Vector3 p = Drawn(*car, c.alpha, tracked);
    EXPECT_TRUE(tracked);
    EXPECT_NEAR(p.x, c.drawn.x, 1e-4) << c.alpha;
    EXPECT_NEAR(p.z, c.drawn.z, 1e-4) << c.alpha;
  }
  // A point on the car turns with its drawn rotation: half of a quarter turn at 0.5.
  StepTo({0, 0, 0}, Quaternion::identity());
  StepTo({0, 0, 0}, Quaternion::Euler(0, 90, 0));
  BodyPoseHistory::Offset off;
  ASSERT_TRUE(history->OffsetOf(*car, 0.5f, off));
  const Vector3 nose = off.Apply(car->TransformPoint({0, 0, 1}));
  EXPECT_NEAR(nose.x, std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(nose.z, std::sqrt(0.5f), 1e-3);
}

TEST_F(History, NoBlendAcrossATeleportAndOnlySimulatedBodiesAreTracked) {
  StepTo({0, 0, 0});
  StepTo({1, 0, 0});
  car->SetPosition({50, 0, 0});  // a reset by code
  bool tracked = false;
  EXPECT_NEAR(Drawn(*car, 0.5f, tracked).x, 50, 1e-4);
  StepTo({51, 0, 0});
  EXPECT_NEAR(Drawn(*car, 0.5f, tracked).x, 51, 1e-4);  // the step after starts from the new place
  StepTo({52, 0, 0});
  EXPECT_NEAR(Drawn(*car, 0.5f, tracked).x, 51.5f, 1e-4);

  Drawn(*crate, 0.5f, tracked);
  EXPECT_FALSE(tracked);  // kinematic: moved by code, drawn where it is
  car->GetComponent<Rigidbody>()->setEnabled(false);
  Drawn(*car, 0.5f, tracked);
  EXPECT_FALSE(tracked);
}

}  // namespace
}  // namespace vg::test
