// The navigation agent in an engine: its desired velocity points at the next corner at its
// speed, follows its object when something else moves it (replanned each step), slows on
// arrival, and is zero without a mesh, off the mesh or without a destination; a destination
// outlives the mesh it was set on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationModule.h"

namespace vg {
namespace {

// An L: north from (0, 0) to (0, 60), then east to (60, 60); tops at y 5. An island far off
// changes the mesh's tiles, not the L.
std::shared_ptr<const NavMesh> LMesh(bool island = false) {
  NavMeshGeometry g;
  if (island) g.AddBox({-150, 4.5f, -150}, Quaternion::identity(), {20, 1, 20});
  g.AddBox({0, 4.5f, 30}, Quaternion::identity(), {10, 1, 70});
  g.AddBox({30, 4.5f, 60}, Quaternion::identity(), {60, 1, 10});
  NavMeshBuild b = NavMesh::Build(g, NavMeshSettings{});
  EXPECT_TRUE(b.mesh) << b.error;
  return b.mesh;
}

struct AgentWorld {
  Engine engine;
  NavigationModule& nav = engine.AddModule<NavigationModule>();
  GameObject& carrier = engine.CreateObject("Carrier");
  NavMeshAgent& agent = carrier.AddComponent<NavMeshAgent>();

  AgentWorld() {
    nav.SetMesh(LMesh());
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

  // The next scene's mesh: the destination placed on the old one is placed on it afresh.
  w.nav.SetMesh(LMesh(true));
  w.Step();
  EXPECT_GT(w.agent.desiredVelocity().z, 1.9f);
  EXPECT_EQ(w.agent.pathStatus(), PathStatus::Complete);
}

TEST(NavMeshAgentTest, AWindingPathSteersAsItsWholeListOfCornersSays) {
  // A staircase of decks: many corners, of which the agent finds only the first few to
  // steer by, and the rest when asked for the corners or the distance left.
  Engine engine;
  NavigationModule& nav = engine.AddModule<NavigationModule>();
  NavMeshGeometry g;
  for (int i = 0; i < 5; ++i) {
    const float o = 40.0f * static_cast<float>(i);
    g.AddBox({o, 4.5f, o + 20}, Quaternion::identity(), {10, 1, 50});       // north
    g.AddBox({o + 20, 4.5f, o + 40}, Quaternion::identity(), {50, 1, 10});  // east
  }
  NavMeshBuild b = NavMesh::Build(g, NavMeshSettings{});
  ASSERT_TRUE(b.mesh) << b.error;
  nav.SetMesh(b.mesh);
  GameObject& carrier = engine.CreateObject("Carrier");
  NavMeshAgent& agent = carrier.AddComponent<NavMeshAgent>();
  agent.speed = 2;
  agent.radius = 1;
  ASSERT_TRUE(agent.SetDestination({180, 6, 200}));
  for (const Vector3 at : {Vector3{0, 6, 0}, Vector3{20, 6, 40}, Vector3{160, 6, 175}, Vector3{178, 6, 200}}) {
    SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.z));
    carrier.SetPosition(at);
    engine.RunFrame(engine.time().fixedDeltaTime);
    const Vector3 desired = agent.desiredVelocity(), steering = agent.steeringTarget();
    const float remaining = agent.remainingDistance();
    const std::vector<Vector3> corners = agent.corners();
    ASSERT_GE(corners.size(), at.x == 0 ? 8u : 2u);  // from the foot of the stairs, many corners
    EXPECT_EQ(steering, corners[1]);
    const float toCorner = (corners[1] - corners[0]).magnitude();
    const float expected = corners.size() == 2 ? std::min(1.0f, toCorner / 2) * 2 : 2.0f;  // slows on the last leg
    EXPECT_NEAR(desired.magnitude(), expected, 1e-4f);
    EXPECT_GT(Alignment(desired, corners[0], corners[1]), 0.999f);
    float along = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) along += (corners[i] - corners[i - 1]).magnitude();
    EXPECT_FLOAT_EQ(remaining, along);
  }
}

TEST(NavMeshAgentTest, AgentsChasingOneMovingTargetPlanAsFreshQueriesWould) {
  // Agents spread along the L chase one target that runs across its polygons and once off the
  // mesh; the target's placement, made once for all of them, gives each the path a fresh
  // query from where it stands gives. Then the same point on another mesh is placed afresh.
  AgentWorld w;
  std::vector<NavMeshAgent*> agents{&w.agent};
  for (int i = 1; i < 4; ++i) {
    GameObject& carrier = w.engine.CreateObject("Carrier" + std::to_string(i));
    carrier.SetPosition({static_cast<float>(i) - 2, 6, 10.0f * static_cast<float>(i)});
    agents.push_back(&carrier.AddComponent<NavMeshAgent>());
  }
  Vector3 placed;  // where the target last lay on the mesh
  bool any = false;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const float t = static_cast<float>(step);
    Vector3 target = step < 30 ? Vector3{2.5f - t * 0.17f, 6, 20 + t * 1.3f} : Vector3{(t - 30) * 1.9f, 6, 58.5f};
    if (step == 40) target = {20, 6, 90};  // off the mesh: every agent keeps its destination
    for (NavMeshAgent* agent : agents) {
      ASSERT_EQ(agent->SetDestination(target), step != 40);
      agent->gameObject().SetPosition(agent->gameObject().position() + Vector3{0, 0, 0.4f});
    }
    if (step != 40) placed = target, any = true;
    w.Step();
    for (NavMeshAgent* agent : agents) {
      std::vector<Vector3> fresh;
      ASSERT_EQ(agent->pathStatus(), w.nav.mesh()->FindPath(agent->gameObject().position(), placed, fresh));
      ASSERT_EQ(agent->corners(), fresh);
    }
  }
  ASSERT_TRUE(any);
  const auto other = LMesh(true);
  NavPoint before, kept, fresh;
  ASSERT_TRUE(w.nav.SamplePosition(placed, before));
  w.nav.SetMesh(other);
  ASSERT_TRUE(w.nav.SamplePosition(placed, kept, before.polygon));
  ASSERT_TRUE(other->SamplePosition(placed, fresh));
  EXPECT_EQ(kept.polygon, fresh.polygon);
  EXPECT_EQ(kept.position, fresh.position);
  EXPECT_NE(kept.polygon, before.polygon);
}

}  // namespace
}  // namespace vg
