// Pickup zones: parking fills the radial display in 0.375 s of game time, the car is then
// held (no control, kinematic, frozen across the ground) behind the fade with the boarding
// camera on, and a second later control, physics and the main camera come back with the
// goods loaded; leaving early resets the fill; a picked zone never fills again.
#include <gtest/gtest.h>

#include "level/missions/MissionWorld.h"
#include "level/missions/PassengersSitting.h"
#include "level/missions/PickPassengers.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace vg::test {
namespace {

using GT = MConstants::GOODS_TYPES;

struct PickupWorld : MissionWorld {
  PickupWorld() : MissionWorld({true, GT::MILK_GOODS}) {
    Engine& e = engine();
    Engine::ConstructionScope build(e);
    GameObject& zoneObject = e.CreateObject("PickupZone");
    zoneObject.SetPosition({0, 1, 0});
    BoxCollider& box = zoneObject.AddComponent<BoxCollider>();
    box.size = {8, 3, 10};
    box.isTrigger = true;
    zoneObject.AddComponent<Renderer>().material = "pickup_zone";
    zone = &zoneObject.AddComponent<PickPassengers>();
    GameObject& inner = e.CreateObject("InnerCam");
    innerCam = &inner.AddComponent<Camera>();
    zone->innerCam = inner;
    zone->GoodsToPick = e.CreateObject("GoodsToPick");
    GameObject& figure = e.CreateObject("Figure");
    zone->passenger.push_back(figure.AddComponent<PassengersSitting>());
  }
  // Moves the car out of the zone (the car stands at the origin, inside it).
  void DriveOut() { car->gameObject().SetPosition({0, car->gameObject().position().y, 30}); }
  Rigidbody& Body() { return *car->gameObject().GetComponent<Rigidbody>(); }
  bool Held() {
    return !car->canControl && Body().isKinematic &&
           Body().constraints == (RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                                  RigidbodyConstraints::FreezeRotationX);
  }

  PickPassengers* zone = nullptr;
  Camera* innerCam = nullptr;
};

TEST(Pickup, ParkingFillsInAboutAThirdOfASecondThenHoldsTheCarAndReleasesItASecondLater) {
  PickupWorld w;
  w.Frames(2);
  EXPECT_FALSE(MConstants::isPassengerPicked);
  EXPECT_FALSE(w.innerCam->enabled());
  EXPECT_TRUE(w.zone->isReady);
  // 0.36 s in the zone: not yet full.
  w.Wait(0.3);
  EXPECT_FALSE(w.zone->check);
  EXPECT_TRUE(w.hud->pickProgress->activeSelf());
  EXPECT_TRUE(w.radial->gameObject().activeSelf());
  w.Wait(0.1);
  ASSERT_TRUE(w.zone->check);
  EXPECT_TRUE(w.Held());
  EXPECT_TRUE(w.hud->blackImage->activeSelf());
  EXPECT_FALSE(w.mainCam->enabled());
  EXPECT_TRUE(w.innerCam->enabled());
  EXPECT_FALSE(w.zone->gameObject().GetComponent<Collider>()->enabled());
  EXPECT_FALSE(w.zone->gameObject().GetComponent<Renderer>()->enabled());
  EXPECT_FALSE(w.radial->gameObject().activeSelf());
  EXPECT_FALSE(w.Set(GT::MILK_GOODS).activeSelf());

  // Held: the throttle moves nothing.
  const Vector3 at = w.car->gameObject().position();
  w.car->controls.throttle = 1;
  w.Wait(0.9);
  EXPECT_TRUE(w.Held());
  EXPECT_LT((w.car->gameObject().position() - at).magnitude(), 0.01f);
  EXPECT_FALSE(MConstants::isPassengerPicked);

  w.Wait(0.2);
  EXPECT_TRUE(MConstants::isPassengerPicked);
  EXPECT_TRUE(w.car->canControl);
  EXPECT_FALSE(w.Body().isKinematic);
  EXPECT_EQ(w.Body().constraints, RigidbodyConstraints::None);
  EXPECT_TRUE(w.mainCam->enabled());
  EXPECT_FALSE(w.innerCam->enabled());
  EXPECT_FALSE(w.zone->GoodsToPick->activeSelf());
  EXPECT_TRUE(w.Set(GT::MILK_GOODS).activeSelf());
  w.Wait(1);
  EXPECT_GT((w.car->gameObject().position() - at).magnitude(), 0.3f);  // it drives again
}

TEST(Pickup, LeavingAfterAFractionOfTheFillResetsItAndComingBackStartsFromZero) {
  PickupWorld w;
  w.Frames(2);
  w.Wait(0.3);
  ASSERT_GT(w.radial->fillAmount, 0.5f);
  w.DriveOut();
  w.Frames(2);
  EXPECT_FALSE(w.zone->isReady);
  EXPECT_EQ(w.radial->fillAmount, 0.0f);
  EXPECT_FALSE(w.radial->gameObject().activeSelf());
  w.Wait(1);
  EXPECT_FALSE(w.zone->check);
  EXPECT_TRUE(w.car->canControl);

  w.car->gameObject().SetPosition({0, w.car->gameObject().position().y, 0});
  w.Wait(0.2);
  EXPECT_FALSE(w.zone->check);
  w.Wait(0.3);
  EXPECT_TRUE(w.zone->check);
}

TEST(Pickup, AFillThatLeavingUndoesBeforeTheFramesCheckIsNoPickup) {
  // Two physics steps in one frame: the fill passes 0.99 in the first, the car has left by
  // the second, and the frame's check never sees a full display (nor did the player).
  PickupWorld w;
  w.Frames(2);
  ASSERT_TRUE(w.zone->isReady);
  w.radial->fillAmount = 0.96f;  // one more step passes 0.99
  struct Mover : Component {
    PickupWorld* w = nullptr;
    int steps = 0;
    void FixedUpdate() override {
      if (++steps == 2) w->DriveOut();
    }
  };
  w.engine().CreateObject("Mover").AddComponent<Mover>().w = &w;
  w.engine().RunFrame(0.05);
  EXPECT_FALSE(w.zone->check);
  EXPECT_EQ(w.radial->fillAmount, 0.0f);
}

TEST(Pickup, APickedZoneNeverFillsAgainAndHidesItsFiguresWhenAsked) {
  PickupWorld w;
  w.zone->hidePassengar = true;
  w.Frames(2);
  EXPECT_FALSE(w.zone->passenger.front()->gameObject().activeSelf());
  w.Wait(2);
  ASSERT_TRUE(MConstants::isPassengerPicked);
  w.DriveOut();
  w.Frames(2);
  w.car->gameObject().SetPosition({0, w.car->gameObject().position().y, 0});
  w.Wait(1);
  EXPECT_TRUE(w.car->canControl);
  EXPECT_FALSE(w.car->gameObject().GetComponent<Rigidbody>()->isKinematic);
  EXPECT_EQ(w.engine().pendingInvokeCount(), 0u);
}

TEST(Pickup, FinishingWithoutThePickupLosesWithThePackageMissedAndWithItWins) {
  for (bool picked : {false, true}) {
    SCOPED_TRACE(picked);
    PickupWorld w;
    if (!picked) w.DriveOut();
    w.Wait(2);
    EXPECT_EQ(MConstants::isPassengerPicked, picked);
    w.hud->GameComplete();
    w.Wait(2.1);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_EQ(MConstants::isPlayerWin, picked);
    EXPECT_EQ(MConstants::isPassengerMissed, !picked);
  }
}

}  // namespace
}  // namespace vg::test
