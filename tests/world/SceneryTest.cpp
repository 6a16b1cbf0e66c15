// Scenery behaviours: the checkpoint arrow (hidden near its target and shown again beyond,
// off when the run is over or in free drive), the explosion, the swinging prop, the weather
// emitter, the cull distances, the mode-1 indicator and the hurdle copy.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "level/CheckPointController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/PhysicsScene.h"
#include "profile/MConstants.h"
#include "world/props/ExplosionController.h"
#include "world/props/Helper.h"
#include "world/props/HurdleCreator.h"
#include "world/props/LayerCullingScript.h"
#include "world/props/Rotator.h"
#include "world/props/SnowController.h"

namespace vg::test {
namespace {

// A level run with one checkpoint 50 m ahead and an arrow that hides at 10 m. The engine inside s
// owns the objects, so the raw pointers are valid only as long as this struct lives.
struct ArrowWorld {
  ArrowWorld() {
    // The game mode is static and outlives each test, so it is set afresh here. A test that wants
    // another mode must set it after constructing this struct.
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    chain = &s.engine.CreateObject("Chain").AddComponent<CheckPointController>();
    target = &s.engine.CreateObject("Target");
    target->SetPosition({0, 0, 50});
    chain->targetCheckPoint = target;
    GameObject& arrowObject = s.engine.CreateObject("Arrow");
    arrow = &arrowObject.AddComponent<Helper>();
    arrow->DistanceToHide = 10;
    // The mesh sits on a child, so it can be hidden while the arrow's own object stays active and
    // goes on measuring the distance.
    mesh = &s.engine.CreateObject("Mesh", &arrowObject).AddComponent<Renderer>();
  }
  void At(Vector3 p) {
    // The position is set before the frame runs, so the arrow decides from its new place within
    // that same frame.
    arrow->gameObject().SetPosition(p);
    s.engine.RunFrame(1.0 / 60);
  }
  PhysicsScene s;
  CheckPointController* chain = nullptr;
  GameObject* target = nullptr;
  Helper* arrow = nullptr;
  Renderer* mesh = nullptr;
};

TEST(Scenery, TheArrowHidesWithinItsDistanceOfTheCheckpointAndShowsAgainBeyondIt) {
  ArrowWorld w;
  struct Place {
    Vector3 at;
    bool shown;
  };
  // The target is at z 50, so z 39.5 is 10.5 m away and shown, while z 40 is exactly 10 m away and
  // already hidden. {3, 0, 45} is about 5.8 m away, and {20, 0, 50} is 20 m off to the side, which
  // shows that the full distance counts and not just z.
  for (const Place p : {Place{{0, 0, 0}, true}, Place{{0, 0, 39.5f}, true}, Place{{0, 0, 40}, false},
                        Place{{3, 0, 45}, false}, Place{{0, 0, 30}, true}, Place{{20, 0, 50}, true}}) {
    SCOPED_TRACE(p.at.z);
    w.At(p.at);
    EXPECT_EQ(w.mesh->enabled(), p.shown);
    EXPECT_EQ(w.arrow->Target.get(), w.target);
    if (p.shown) {  // pointing at the target, level
      const Vector3 to = (w.target->position() - p.at).normalized();
      EXPECT_NEAR(Vector3::Dot(w.arrow->gameObject().forward(), to), 1.0f, 1e-4f);
    }
  }
  // The next checkpoint: the arrow follows the controller's target.
  GameObject& next = w.s.engine.CreateObject("Next");
  next.SetPosition({-100, 0, 50});
  w.chain->targetCheckPoint = next;
  // From z 48 the old target is only 2 m away and would hide the arrow. The new one is about 100 m
  // to the left, so a visible mesh proves that the distance is measured to the new target as well.
  w.At({0, 0, 48});
  EXPECT_TRUE(w.mesh->enabled());
  EXPECT_LT(w.arrow->gameObject().forward().x, -0.99f);
}

TEST(Scenery, TheArrowSwitchesItselfOffInFreeDriveAndWhenTheRunIsOver) {
  for (bool freeDrive : {true, false}) {
    SCOPED_TRACE(freeDrive);
    // Each pass needs a new world, because an arrow that has switched itself off would spoil the
    // next one.
    ArrowWorld w;
    // This flag is static too, and the previous pass leaves it true.
    MConstants::isGameOver = false;
    if (freeDrive) MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    w.At({0, 0, 0});
    EXPECT_EQ(w.arrow->gameObject().activeSelf(), !freeDrive);
    // In the level pass this is what switches the arrow off; in the free drive pass it is off
    // already and must stay so.
    MConstants::isGameOver = true;
    w.At({0, 0, 0});
    EXPECT_FALSE(w.arrow->gameObject().activeSelf());
  }
}

TEST(Scenery, AnExplosionThrowsItsPartsAwayFromItsCentreAndRemovesTheRest) {
  PhysicsScene s;
  Engine& e = s.engine;
  s.StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
  GameObject& site = e.CreateObject("Site");
  site.SetPosition({0, 0, 0});
  ExplosionController& boom = site.AddComponent<ExplosionController>();
  const Vector3 places[] = {{3, 0.5f, 0}, {-2, 0.5f, 2}, {0, 0.5f, -4}};
  for (const Vector3& p : places) {
    Rigidbody& part = s.DynamicBox("Part", p, {0.8f, 0.8f, 0.8f}, 5);
    // Passing true keeps the world pose, so the part stays at its listed place when it joins the
    // site.
    part.gameObject().SetParent(&site, true);
    boom.partsToExplode.push_back(part.gameObject());
  }
  // A part without a rigid body is not an error that stops the blast: it is logged once and stays
  // attached to the site, while the others are still thrown.
  GameObject& loose = e.CreateObject("NoBody", &site);
  boom.partsToExplode.push_back(loose);
  boom.partsToDeactive.push_back(e.CreateObject("Barrier", &site));
  boom.particle = e.CreateObject("Blast", &site);
  boom.particle->SetLocalPosition({0, 1, 0});
  boom.particle->SetActive(false);
  s.Steps(10);

  boom.Explode();
  // These checks come before any further step, so detaching, hiding and logging must all be
  // finished when Explode returns. The blast is detached but keeps its world position, one metre
  // above the site.
  EXPECT_EQ(boom.particle->parent(), nullptr);
  EXPECT_TRUE(boom.particle->activeSelf());
  EXPECT_EQ(boom.particle->position(), (Vector3{0, 1, 0}));
  EXPECT_FALSE(boom.partsToDeactive[0]->activeSelf());
  EXPECT_EQ(loose.parent(), &site);
  EXPECT_EQ(e.log().Count("ExplosionController: Site/NoBody has no rigid body; it is not thrown"), 1u);
  s.Steps(5);
  // Only the first three entries have bodies; the fourth is the loose object added after them.
  for (std::size_t i = 0; i < 3; ++i) {
    const GameObject& part = *boom.partsToExplode[i];
    EXPECT_EQ(part.parent(), nullptr);
    const Vector3 v = part.GetComponent<Rigidbody>()->velocity();
    // The site is at the origin, so a part's own place, flattened to the ground, is already the
    // direction away from the centre.
    const Vector3 away = Vector3{places[i].x, 0, places[i].z}.normalized();
    EXPECT_GT(Vector3::Dot(v, away), 1.0f) << i;
    EXPECT_GT(v.y, 0.0f) << i;  // the upward modifier lifts them
  }
}

TEST(Scenery, TheRotatorSwingsAsASineOfItsTime) {
  PhysicsScene s;
  Rotator& r = s.engine.CreateObject("Sign").AddComponent<Rotator>();
  r._Angle = 30;
  r._Period = 1;
  struct Case {
    float time, degrees;
  };
  // With an angle of 30 and a period of 1 the tilt is 30 * sin(time): the peak at pi/2, level at
  // pi and the opposite peak at 3 pi/2.
  for (const Case c : {Case{std::numbers::pi_v<float> / 2, 30}, Case{std::numbers::pi_v<float>, 0},
                       Case{3 * std::numbers::pi_v<float> / 2, -30}}) {
    SCOPED_TRACE(c.time);
    // The frame adds its 1/60 s before the angle is worked out, so the clock is set one frame
    // early to land on the wanted time.
    r._Time = c.time - 1.0f / 60;
    s.engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(r._Time, c.time, 1e-4f);
    EXPECT_LT(Quaternion::Angle(r.gameObject().localRotation(), Quaternion::Euler(0, 0, c.degrees)), 0.05f);
  }
  r._Period = 0;  // authored badly: held still, never NaN
  s.engine.RunFrame(1.0 / 60);
  // The last case left the sign tilted by -30 degrees, so a zero period must put it back to level,
  // not merely stop it where it was.
  EXPECT_EQ(r.gameObject().localRotation(), Quaternion::identity());
}

TEST(Scenery, TheWeatherFollowsTheCameraWithItsHeadingOnly) {
  PhysicsScene s;
  Engine& e = s.engine;
  GameObject& camObject = e.CreateObject("Main Camera");
  Camera& cam = camObject.AddComponent<Camera>();
  // Pitch and roll are given values besides the yaw of 90, so that copying the whole camera
  // rotation would be noticed.
  camObject.SetPositionAndRotation({10, 5, 20}, Quaternion::Euler(25, 90, 10));
  SnowController& snow = e.CreateObject("Weather").AddComponent<SnowController>();
  snow.Camera = cam;
  e.RunFrame(1.0 / 60);  // no emitter: nothing to do
  GameObject& emitter = e.CreateObject("Snow");
  snow.RainFallParticleSystem = emitter;
  e.RunFrame(1.0 / 60);
  // The first frame offsets along the emitter's old heading (none), then turns it.
  EXPECT_LT((emitter.position() - Vector3{10, 30, 13}).magnitude(), 1e-3f);
  EXPECT_LT(Quaternion::Angle(emitter.rotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
  e.RunFrame(1.0 / 60);
  // The emitter sits 25 above the camera and 7 behind it along its own heading. Now that it has
  // turned by 90 degrees, "behind" is -7 in x instead of -7 in z, which gives 10 - 7 = 3 and
  // leaves z at 20.
  EXPECT_LT((emitter.position() - Vector3{3, 30, 20}).magnitude(), 1e-3f);
}

TEST(Scenery, TheCameraCullsSmallPropsAndSceneryEarlyAndNothingElse) {
  PhysicsScene s;
  Camera& cam = s.engine.CreateObject("Main Camera").AddComponent<Camera>();
  // A leftover distance on a layer the script has no value for; it must be reset to 0, which the
  // loop checks along with the other layers.
  cam.layerCullDistances[3] = 55;
  cam.gameObject().AddComponent<LayerCullingScript>();
  s.engine.RunFrame(1.0 / 60);
  for (int layer = 0; layer < 32; ++layer)
    EXPECT_EQ(cam.layerCullDistances[static_cast<std::size_t>(layer)], layer == 9 ? 100.0f : layer == 14 ? 150.0f : 0.0f)
        << layer;
}

TEST(Scenery, TheHurdleCreatorPlacesOneCopyAtItsPose) {
  PhysicsScene s;
  Engine& e = s.engine;
  GameObject& spot = e.CreateObject("HurdleSpot");
  spot.SetPositionAndRotation({5, 0, 40}, Quaternion::Euler(0, 30, 0));
  HurdleCreator& creator = spot.AddComponent<HurdleCreator>();
  creator.eneyVehicle = {"ParkedCar", [](GameObject& root) { root.AddComponent<Renderer>().material = "car"; }};
  // Several frames are run because a copy made on every update would only show up as a count above
  // one.
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0 / 60);
  int copies = 0;
  // Only root objects are searched, so the copy must not be a child of the spot; its name carries
  // the "(Clone)" suffix.
  for (GameObject* o : e.roots()) copies += o->name == "ParkedCar(Clone)";
  EXPECT_EQ(copies, 1);
  ASSERT_TRUE(creator.created);
  EXPECT_EQ(creator.created->position(), (Vector3{5, 0, 40}));
  EXPECT_LT(Quaternion::Angle(creator.created->rotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
}

}  // namespace
}  // namespace vg::test
