// The navigation agent in an engine: its desired velocity points at the next corner at its
// speed, follows its object when something else moves it (replanned each step), slows on
// arrival, and is zero without a mesh, off the mesh or without a destination.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationModule.h"

namespace vg {
namespace {

struct AgentWorld {
  Engine engine;
  NavigationModule& nav = engine.AddModule<NavigationModule>();
  GameObject& carrier = engine.CreateObject("Carrier");
  NavMeshAgent& agent = carrier.AddComponent<NavMeshAgent>();

  AgentWorld() {
    NavMeshGeometry g;  // an L: north from (0, 0) to (0, 60), then east to (60, 60); tops at y 5
    g.AddBox({0, 4.5f, 30}, Quaternion::identity(), {10, 1, 70});
    g.AddBox({30, 4.5f, 60}, Quaternion::identity(), {60, 1, 10});
    NavMeshBuild b = NavMesh::Build(g, NavMeshSettings{});
    EXPECT_TRUE(b.mesh) << b.error;
    nav.SetMesh(b.mesh);
    agent.speed = 2;
    agent.radius = 1;
    carrier.SetPosition({0, 6, 5});
  }
  void Step() { engine.RunFrame(engine.time().fixedDeltaTime); }
};

float Alignment(Vector3 desired, Vector3 from, Vector3 corner) {
  Vector3 d = corner - from;
  return Vector3::Dot(desired.normalized(), d.normalized());
}

TEST(NavMeshAgentTest, DesiredVelocityHeadsForTheNextCornerAtItsSpeed) {
  AgentWorld w;
  ASSERT_TRUE(w.agent.SetDestination({55, 6, 60}));
  ASSERT_TRUE(w.agent.hasPath());
  EXPECT_EQ(w.agent.pathStatus(), PathStatus::Complete);
  const Vector3 v = w.agent.desiredVelocity();
  EXPECT_NEAR(v.magnitude(), 2, 1e-3f);
  EXPECT_GT(Alignment(v, w.agent.corners()[0], w.agent.steeringTarget()), 0.99f);
  EXPECT_GT(v.z, 1.9f);  // up the first leg of the L

  // Moved by something else onto the second leg: the next step plans from there.
  w.carrier.SetPosition({30, 6, 60});
  EXPECT_GT(w.agent.desiredVelocity().z, 1.9f);  // this step's plan stands
  w.Step();
  const Vector3 after = w.agent.desiredVelocity();
  EXPECT_GT(after.x, 1.9f);
  EXPECT_NEAR(w.agent.remainingDistance(), 25, 0.5f);

  // Within two radii of the goal it slows down.
  w.carrier.SetPosition({54.5f, 6, 60});
  w.Step();
  EXPECT_NEAR(w.agent.desiredVelocity().magnitude(), 0.5f, 0.05f);
  EXPECT_GT(w.agent.desiredVelocity().x, 0);
}

TEST(NavMeshAgentTest, StandsStillWithoutAUsablePlan) {
  AgentWorld w;
  EXPECT_EQ(w.agent.desiredVelocity(), Vector3::zero());  // no destination yet
  EXPECT_FALSE(w.agent.SetDestination({300, 6, 300}));    // off the mesh: refused
  EXPECT_FALSE(w.agent.hasDestination());

  ASSERT_TRUE(w.agent.SetDestination({55, 6, 60}));
  EXPECT_FALSE(w.agent.SetDestination({300, 6, 300}));  // the last good destination stays
  EXPECT_NEAR(w.agent.destination().x, 55, 0.01f);

  w.carrier.SetPosition({0, 30, 5});  // thrown high above the deck
  w.Step();
  EXPECT_FALSE(w.agent.isOnNavMesh());
  EXPECT_EQ(w.agent.desiredVelocity(), Vector3::zero());
  EXPECT_EQ(w.agent.pathStatus(), PathStatus::None);

  w.carrier.SetPosition({0, 6, 5});
  w.Step();
  EXPECT_GT(w.agent.desiredVelocity().z, 1.9f);  // back on the deck, on its way again

  w.engine.RegisterScene("Empty", [](Engine&) {});
  w.engine.DontDestroyOnLoad(w.carrier);
  w.engine.LoadScene("Empty");
  w.Step();
  w.Step();
  EXPECT_EQ(w.nav.mesh(), nullptr);  // the scene's mesh went with its scene
  EXPECT_EQ(w.agent.desiredVelocity(), Vector3::zero());
}

}  // namespace
}  // namespace vg
