// Walking figures: a figure walks its waypoints in order on a character controller, turned
// towards the next one, with "walk" playing, and at the last it fires "stop" and stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "level/missions/PassengersSitting.h"
#include "platform/engine/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsScene.h"

namespace vg::test {
namespace {

TEST(Passengers, AFigureWithThreeWaypointsVisitsThemInOrderAndStopsAtTheThird) {
  PhysicsScene s;
  Engine& e = s.engine;
  s.StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
  const Vector3 points[3] = {{3, 1, 0}, {3, 1, 4}, {-1, 1, 5}};  // at the figure's centre height
  PassengersSitting* figure = nullptr;
  std::vector<GameObject*> waypoints;
  {
    Engine::ConstructionScope build(e);
    GameObject& o = e.CreateObject("Figure");
    o.SetPosition({0, 1, 0});
    CharacterController& cc = o.AddComponent<CharacterController>();
    cc.radius = 0.3f;
    cc.height = 1.8f;
    o.AddComponent<Animator>();
    figure = &o.AddComponent<PassengersSitting>();
    figure->canISit = true;
    for (const Vector3& p : points) {
      GameObject& w = e.CreateObject("Waypoint");
      w.SetPosition(p);
      waypoints.push_back(&w);
      figure->tt.push_back(w);
    }
  }
  float closest[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max()};
  std::vector<int> counters;
  Animator* anim = figure->gameObject().GetComponent<Animator>();
  for (int frame = 0; frame < 60 * 20 && figure->canISit; ++frame) {
    e.RunFrame(1.0 / 60);
    if (figure->canISit) {
      EXPECT_EQ(anim->state(), "walk");
    }
    for (int i = 0; i < 3; ++i)
      closest[i] = std::min(closest[i], (points[i] - figure->gameObject().position()).sqrMagnitude());
    if (counters.empty() || counters.back() != figure->counter) counters.push_back(figure->counter);
  }
  EXPECT_FALSE(figure->canISit);
  EXPECT_EQ(counters, (std::vector<int>{0, 1, 2}));
  EXPECT_LT(closest[0], 0.5f);
  EXPECT_LT(closest[1], 0.5f);
  EXPECT_LT((points[2] - figure->gameObject().position()).sqrMagnitude(), 0.1f);
  EXPECT_EQ(anim->state(), "stop");
  EXPECT_FALSE(anim->GetBool("walk"));
  EXPECT_EQ(anim->TriggerCount("stop"), 1);
  // Facing the way it last walked: from the second waypoint towards the third.
  const Vector3 heading = figure->gameObject().forward();
  EXPECT_LT(heading.x, -0.5f);

  // Standing: nothing moves it any more.
  const Vector3 at = figure->gameObject().position();
  for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60);
  EXPECT_EQ(figure->gameObject().position(), at);
}

}  // namespace
}  // namespace vg::test
