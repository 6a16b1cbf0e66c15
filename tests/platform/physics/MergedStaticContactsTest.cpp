// The pair algorithm for batches of merged pieces must leave the simulation exactly as
// Bullet's own compound algorithm makes it: bodies of every kind sliding over many pieces,
// one lying across more pieces than it holds without allocating, and pieces leaving and
// coming back while bodies rest on them. Two raw Bullet worlds, one with each algorithm,
// must agree bit for bit at every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/MergedStaticContacts.h"

namespace vg::test {
namespace {

struct RawWorld {
  explicit RawWorld(bool ours) {
    btDefaultCollisionConstructionInfo pools;
    pools.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(MergedStaticContacts));
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    if (ours) {
      const int compound = COMPOUND_SHAPE_PROXYTYPE;
      first = std::make_unique<MergedStaticContacts::CreateFunc>(
          config->getCollisionAlgorithmCreateFunc(compound, BOX_SHAPE_PROXYTYPE), false, scratch);
      second = std::make_unique<MergedStaticContacts::CreateFunc>(
          config->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, compound), true, scratch);
      both = std::make_unique<MergedStaticContacts::CreateFunc>(
          config->getCollisionAlgorithmCreateFunc(compound, compound), false, scratch);
      for (int t : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        dispatcher->registerCollisionCreateFunc(compound, t, first.get());
        dispatcher->registerCollisionCreateFunc(t, compound, second.get());
      }
      dispatcher->registerCollisionCreateFunc(compound, compound, both.get());
    }
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));

    // A floor of 2 m tiles and a rail along one side, all in one compound with a tree.
    pieces = std::make_unique<btCompoundShape>(true);
    tile = std::make_unique<btBoxShape>(btVector3(1, 0.25f, 1));
    rail = std::make_unique<btBoxShape>(btVector3(0.1f, 0.5f, 6));
    for (int x = 0; x < 8; ++x)
      for (int z = 0; z < 6; ++z) pieces->addChildShape(At(x * 2.0f, 0, z * 2.0f), tile.get());
    pieces->addChildShape(At(-1.1f, 0.75f, 5), rail.get());
    pieces->getDynamicAabbTree()->optimizeTopDown(8);
    floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(pieces.get());
    floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world->addCollisionObject(floor.get());

    // A plank across many tiles (a body's offset part: a compound without a tree), a
    // three-part body, and a box, a sphere and a capsule thrown across the floor.
    plankBox = std::make_unique<btBoxShape>(btVector3(4.5f, 0.15f, 1.6f));
    plank = std::make_unique<btCompoundShape>(false);
    plank->addChildShape(At(0, 0.1f, 0), plankBox.get());
    partBox = std::make_unique<btBoxShape>(btVector3(0.4f, 0.2f, 0.6f));
    parts = std::make_unique<btCompoundShape>(false);
    for (float x : {-0.5f, 0.0f, 0.5f}) parts->addChildShape(At(x, x * 0.2f, 0), partBox.get());
    box = std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f));
    sphere = std::make_unique<btSphereShape>(0.45f);
    capsule = std::make_unique<btCapsuleShapeZ>(0.3f, 1.0f);
    Body(plank.get(), At(7, 1.0f, 5), {0.5f, 0, 0.2f});
    Body(parts.get(), At(1, 1.2f, 1), {3, 0, 1.5f});
    Body(box.get(), At(12, 1.5f, 9), {-4, 0, -2});
    Body(sphere.get(), At(0, 2, 8), {5, 0, -1});
    Body(capsule.get(), At(14, 1.2f, 1), {-3, 1, 2});
  }
  ~RawWorld() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    world->removeCollisionObject(floor.get());
  }

  static btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }
  void Body(btCollisionShape* shape, const btTransform& at, btVector3 velocity) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(10, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(10, nullptr, shape, inertia);
    ci.m_startWorldTransform = at;
    ci.m_friction = 0.3f;
    auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(ci));
    b->setLinearVelocity(velocity);
    b->setActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(b.get());
  }
  void PiecesChanged() {
    pieces->recalculateLocalAabb();
    world->updateSingleAabb(floor.get());
  }
  // Every body's pose and velocities, as raw bits.
  std::vector<float> State() const {
    std::vector<float> s;
    for (const auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) s.push_back(t.getBasis()[r][c]);
      for (const btVector3& v : {t.getOrigin(), b->getLinearVelocity(), b->getAngularVelocity()})
        for (int c = 0; c < 3; ++c) s.push_back(v[c]);
    }
    return s;
  }
  int Contacts() const {
    int n = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) n += dispatcher->getManifoldByIndexInternal(i)->getNumContacts();
    return n;
  }
  int OurPairs() const {
    int n = 0;
    const btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) n += dynamic_cast<MergedStaticContacts*>(pairs[i].m_algorithm) ? 1 : 0;
    return n;
  }

  MergedStaticContacts::Scratch scratch;
  std::unique_ptr<MergedStaticContacts::CreateFunc> first, second, both;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btCompoundShape> pieces, plank, parts;
  std::unique_ptr<btBoxShape> tile, rail, plankBox, partBox, box;
  std::unique_ptr<btSphereShape> sphere;
  std::unique_ptr<btCapsuleShapeZ> capsule;
  std::unique_ptr<btCollisionObject> floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(MergedStaticContacts, SimulatesExactlyAsBulletsCompoundAlgorithm) {
  RawWorld bullet(false), ours(true);
  int most = 0, ourPairs = 0;
  for (int step = 0; step < 400; ++step) {
    if (step == 150) {
      // Tiles under the plank and in the middle go while bodies rest on them.
      for (RawWorld* w : {&bullet, &ours}) {
        for (int k = 0; k < 6; ++k) w->pieces->removeChildShapeByIndex(10 + 3 * k);
        w->PiecesChanged();
      }
    }
    if (step == 250) {
      for (RawWorld* w : {&bullet, &ours}) {
        w->pieces->addChildShape(RawWorld::At(20, 0, 4), w->tile.get());
        w->pieces->addChildShape(RawWorld::At(-2, 0, 4), w->tile.get());
        w->PiecesChanged();
      }
    }
    bullet.world->stepSimulation(1.0f / 50, 0, 1.0f / 50);
    ours.world->stepSimulation(1.0f / 50, 0, 1.0f / 50);
    const std::vector<float> expected = bullet.State(), got = ours.State();
    ASSERT_EQ(std::memcmp(expected.data(), got.data(), expected.size() * sizeof(float)), 0) << "step " << step;
    ASSERT_EQ(ours.Contacts(), bullet.Contacts()) << "step " << step;
    most = std::max(most, ours.Contacts());
    ourPairs = std::max(ourPairs, ours.OurPairs());
  }
  // The run exercised what it claims: our pairs in use, many contacts at once, and the
  // plank resting on the tiles until they went.
  EXPECT_EQ(ourPairs, 5);
  EXPECT_GT(most, 12);
  EXPECT_EQ(bullet.OurPairs(), 0);
}

}  // namespace
}  // namespace vg::test
