// The wheel emitters: when a step lays a section (strict slip thresholds, speed above
// 1 m/s), where and how dark, when the strip ends; and a scene without a manager.
#include <gtest/gtest.h>

#include "platform/engine/DynamicMesh.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/skidmarks/SkidmarkRing.h"
#include "world/skidmarks/VelkSkidmarks.h"
#include "world/skidmarks/VelkWheelCollider.h"
#include "world/skidmarks/VelkWheelSkidmarks.h"

namespace vg {
namespace {

// Each case starts from a ring of one mark that the wheel is linked to, so a step that lays a
// section makes two marks, and a step that doesn't must leave one and set lastSkidmark back to -1.
TEST(SkidmarkEmitter, SlipsAboveTheThresholdsAtSpeedLayMarksAndAnythingElseEndsTheStrip) {
  struct Case {
    float forward, sideways, speed;
    bool marks;
  };
  const Case cases[] = {
      {0.5f, 0.25f, 10, false},  // both comparisons strict
      {0.51f, 0, 10, true},      {-0.51f, 0, 10, true},  // braking slip is negative
      {0, 0.26f, 10, true},      {0, -0.26f, 10, true},  //
      {0.9f, 0.9f, 0.9f, false}, {0.9f, 0, 1.0f, false},  // speed must be above 1 m/s
      {0.9f, 0, 1.01f, true},    {0, 0, 10, false},
  };
  for (const Case& c : cases) {
    Engine engine;
    auto& wheel = engine.CreateObject("Wheel").AddComponent<VelkWheelSkidmarks>();
    SkidmarkRing ring;
    // The first mark of a fresh ring is number 0, so a section laid by Step below is number 1 and
    // has to link back to 0.
    const int opened = ring.AddSkidMark({}, Vector3::up(), 1, -1);
    wheel.lastSkidmark = opened;  // a strip in progress
    WheelHit hit;
    hit.point = {1, 0, 2};
    hit.normal = Vector3::up();
    hit.forwardSlip = c.forward;
    hit.sidewaysSlip = c.sideways;
    wheel.Step(ring, hit, {0, 0, c.speed}, 0.02f);
    const std::string what = std::to_string(c.forward) + "/" + std::to_string(c.sideways) + " at " +
                             std::to_string(c.speed);
    EXPECT_EQ(wheel.wheelSlipAmountForward, std::abs(c.forward)) << what;
    EXPECT_EQ(wheel.wheelSlipAmountSideways, std::abs(c.sideways)) << what;
    if (c.marks) {
      ASSERT_EQ(ring.numMarks(), 2) << what;
      EXPECT_EQ(wheel.lastSkidmark, 1) << what;
      const markSection& s = ring.skidmarks()[1];
      EXPECT_EQ(s.lastIndex, opened) << what;
      // Forward slip counts 0.4 per unit and sideways slip 0.5: 0.51 forward gives 0.204, 0.26
      // sideways gives 0.13. None of the cases that mark reaches the cap of 1.
      EXPECT_FLOAT_EQ(s.intensity, std::min(1.0f, std::abs(c.forward) / 2.5f + std::abs(c.sideways) * 0.5f)) << what;
      // Twice the step's travel ahead of the contact, lifted off the ground.
      EXPECT_FLOAT_EQ(s.pos.z, 2 + 2 * c.speed * 0.02f) << what;
      EXPECT_FLOAT_EQ(s.pos.y, 0.02f) << what;
    } else {
      EXPECT_EQ(ring.numMarks(), 1) << what;
      EXPECT_EQ(wheel.lastSkidmark, -1) << what;
    }
  }
}

TEST(SkidmarkEmitter, AStartSlipValueOfItsOwnSetsTheSidewaysThreshold) {
  Engine engine;
  auto& wheel = engine.CreateObject("Wheel").AddComponent<VelkWheelSkidmarks>();
  // 0.3 would mark at the default threshold, where 0.26 already does in the test above, so the
  // empty ring after the first step shows that this field is what decides. 0.41 then lies just
  // above it.
  wheel.startSlipValue = 0.4f;
  SkidmarkRing ring;
  WheelHit hit;
  hit.normal = Vector3::up();
  hit.sidewaysSlip = 0.3f;
  wheel.Step(ring, hit, {0, 0, 10}, 0.02f);
  EXPECT_EQ(ring.numMarks(), 0);
  hit.sidewaysSlip = 0.41f;
  wheel.Step(ring, hit, {0, 0, 10}, 0.02f);
  EXPECT_EQ(ring.numMarks(), 1);
}

// A car body with both emitters' kinds, each on a wheel of its own (the AI car switched off).
struct EmitterScene {
  // Only vehicle and carController are linked by hand. The manager, the bodies and the wheel
  // colliders are left for the emitters to find when the engine runs a frame.
  EmitterScene() {
    car = &engine.CreateObject("Car");
    body = &car->AddComponent<Rigidbody>();
    GameObject& left = engine.CreateObject("WheelL", car);
    left.AddComponent<WheelCollider>();
    player = &left.AddComponent<VelkWheelSkidmarks>();
    player->vehicle = car;
    GameObject& right = engine.CreateObject("WheelR", car);
    right.AddComponent<WheelCollider>();
    ai = &right.AddComponent<VelkWheelCollider>();
    aiCar = &car->AddComponent<VelkSmartAICar>();
    // A disabled component still serves as the link: the emitter on the right wheel is expected to
    // get carRigid although the AI car is off.
    aiCar->setEnabled(false);
    ai->carController = aiCar;
  }
  // The pointers below refer to objects created through this engine, so they are good only as long
  // as the scene lives. Their null initialisers run before the constructor's body and don't undo
  // what it assigns.
  Engine engine;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  VelkWheelSkidmarks* player = nullptr;
  VelkWheelCollider* ai = nullptr;
  VelkSmartAICar* aiCar = nullptr;
};

TEST(SkidmarkEmitter, WithoutAManagerEachEmitterSaysSoOnceAndStaysIdle) {
  EmitterScene s;
  // Ten frames give each emitter ten chances to repeat its message, so a count of 1 shows that it
  // warns once and not on each frame.
  for (int i = 0; i < 10; ++i) s.engine.RunFrame(0.05);
  const std::string missing =
      ": no skid-mark manager (VelkSkidmarks) found in the scene, so skid marks will not be drawn; add the "
      "skid-mark manager object to the scene";
  // The message starts with the wheel's path in the scene, which lets the two emitters be counted
  // apart. The whole text is matched, so rewording the message means changing it here too.
  EXPECT_EQ(s.engine.log().Count("Car/WheelL" + missing), 1u);
  EXPECT_EQ(s.engine.log().Count("Car/WheelR" + missing), 1u);
  EXPECT_FALSE(s.player->skidmarks);
  EXPECT_EQ(s.player->lastSkidmark, -1);
  EXPECT_EQ(s.ai->lastSkidmark, -1);
}

TEST(SkidmarkEmitter, EmittersFindTheManagerTheirWheelAndTheirBody) {
  EmitterScene s;
  GameObject& marks = s.engine.CreateObject("Skidmarks");
  // Placed off the origin and turned by 40 degrees, so that the reset checked below is a visible
  // change.
  marks.SetPositionAndRotation({5, 1, -3}, Quaternion::Euler(0, 40, 0));
  VelkSkidmarks& manager = marks.AddComponent<VelkSkidmarks>();
  s.engine.RunFrame(0.02);
  EXPECT_EQ(s.player->skidmarks.get(), &manager);
  EXPECT_EQ(s.ai->skidmarks.get(), &manager);
  EXPECT_EQ(s.player->vehicleRigid.get(), s.body);
  EXPECT_EQ(s.ai->carRigid.get(), s.body);
  EXPECT_TRUE(s.player->wheel_col);
  EXPECT_TRUE(s.ai->wheelCollider);
  // Section positions are world positions: the manager moves to the origin, unturned.
  EXPECT_EQ(marks.position(), Vector3::zero());
  EXPECT_EQ(marks.rotation(), Quaternion::identity());
  // Airborne wheels (no ground, all-zero contact) lay nothing.
  s.body->SetVelocity({0, 0, 20});
  s.engine.RunFrame(0.1);
  EXPECT_EQ(manager.numMarks(), 0);
}

TEST(SkidmarkManager, RebuildsItsMeshAfterTheUpdatesOnlyWhenAMarkWasAdded) {
  Engine engine;
  VelkSkidmarks& manager = engine.CreateObject("Skidmarks").AddComponent<VelkSkidmarks>();
  engine.RunFrame(0.02);
  // The pointer is taken once and used to the end of the test, so the manager has to refill this
  // same mesh and not swap in another.
  const DynamicMesh* mesh = manager.mesh();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->material, "skidmark");
  int last = -1;
  // Passing on the number returned last links marks 0, 1 and 2 into one strip. Three linked marks
  // make two segments, hence 2 * 4 = 8 vertices and 2 * 6 = 12 indices below.
  for (float z : {0.0f, 1.0f, 2.0f}) last = manager.AddSkidMark({0, 0, z}, Vector3::up(), 0.5f, last);
  EXPECT_TRUE(manager.updated());
  // Adding marks only raises the updated flag; the mesh stays empty until the next frame builds it
  // and clears the flag.
  EXPECT_EQ(mesh->vertexCount(), 0u);
  engine.RunFrame(0.02);
  EXPECT_FALSE(manager.updated());
  ASSERT_EQ(mesh->vertexCount(), 8u);
  ASSERT_EQ(mesh->indices().size(), 12u);
  EXPECT_TRUE(mesh->WellFormed());
  // The second quad owns vertices 4 to 7, and 6 and 7 are its newer edge, so they carry mark 2's z
  // of 2 and its intensity of 0.5. Its indices end with 4 + 1 = 5.
  EXPECT_EQ(mesh->positions()[6].z, 2.0f);
  EXPECT_EQ(mesh->alpha()[7], 0.5f);
  EXPECT_EQ(mesh->indices()[11], 5u);
  const std::uint64_t version = mesh->version();
  engine.RunFrame(0.02);
  EXPECT_EQ(mesh->version(), version);  // nothing added, nothing rebuilt
  // A mark that keeps the quad count edits in place: the triangles stay as they were.
  manager.AddSkidMark({9, 0, 0}, Vector3::up(), 1, -1);
  engine.RunFrame(0.02);
  EXPECT_NE(mesh->version(), version);
  EXPECT_EQ(mesh->vertexCount(), 8u);
  EXPECT_EQ(mesh->indices()[11], 5u);
}

TEST(SkidmarkManager, KeepsAMeshItsObjectAlreadyHas) {
  Engine engine;
  GameObject& o = engine.CreateObject("Skidmarks");
  // The object stays inactive while it is put together, so the mesh and its material are in place
  // before the manager starts up. No frame is run here: the mesh must have been picked up by the
  // time SetActive(true) returns.
  o.SetActive(false);
  DynamicMesh& own = o.AddComponent<DynamicMesh>();
  own.material = "tyre_rubber";
  VelkSkidmarks& manager = o.AddComponent<VelkSkidmarks>();
  o.SetActive(true);
  EXPECT_EQ(manager.mesh(), &own);
  EXPECT_EQ(o.GetComponents<DynamicMesh>().size(), 1u);
  // A mesh the manager provides itself gets the material "skidmark", as the test above expects;
  // one that was already there keeps its own.
  EXPECT_EQ(own.material, "tyre_rubber");
}

TEST(SkidmarkManager, ARingSizeBelowOneIsRefusedWithAnError) {
  Engine engine;
  GameObject& o = engine.CreateObject("Skidmarks");
  o.SetActive(false);
  VelkSkidmarks& manager = o.AddComponent<VelkSkidmarks>();
  // The size has to be set before activation, because the check and the error come with
  // SetActive(true).
  manager.maxMarks = 0;
  o.SetActive(true);
  EXPECT_TRUE(engine.log().Contains("Skidmarks: VelkSkidmarks.maxMarks is 0, must be at least 1; using 1"));
  EXPECT_EQ(manager.ring().maxMarks(), 1);
  EXPECT_EQ(manager.AddSkidMark({}, Vector3::up(), 1, -1), 0);
  // Mark numbers go on counting although the ring has a single slot: the second mark is number 1
  // and takes the slot of mark 0. A returned number is therefore not a slot index.
  EXPECT_EQ(manager.AddSkidMark({0, 0, 1}, Vector3::up(), 1, 0), 1);
}

}  // namespace
}  // namespace vg
