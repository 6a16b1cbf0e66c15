// Pickup zones and the player's car's effects, built from the authored level.
#include "scenes/level/MissionSceneParts.h"

#include <string>

#include "level/missions/PassengersSitting.h"
#include "level/missions/PickPassengers.h"
#include "level/missions/TruckGoods.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "world/props/Helper.h"
#include "world/props/HoodCameraManager.h"
#include "world/props/LightsController.h"
#include "world/props/NosController.h"
#include "world/props/WaterControllers.h"
#include "world/props/WaterWheel.h"

namespace vg {
namespace {

// Two entry points assemble object trees in code: one hangs a trigger zone with its platform,
// goods, walkers and camera under a level's root, the other adds parts to a car that already
// exists. Both go through the small helpers here, which create a child at a local position and
// hand back a reference for further setup. The finished pieces are then stored in fields of the
// controlling components, such as PickPassengers or NosController, so those components work with
// exactly the objects made here.
constexpr float kPlatformWidth = 6;  // metres, beside the deck
constexpr float kFigureHeight = 1.8f;

GameObject& Child(Engine& e, std::string name, GameObject& parent, Vector3 local) {
  GameObject& o = e.CreateObject(std::move(name), &parent);
  o.SetLocalPosition(local);
  return o;
}

// The size becomes the object's own scale, so anything parented to the result is scaled with it.
// Callers therefore hang a look as a leaf under an unscaled object.
GameObject& Look(Engine& e, std::string name, GameObject& parent, Vector3 local, Vector3 size, std::string material) {
  GameObject& o = Child(e, std::move(name), parent, local);
  o.SetLocalScale(size);
  o.AddComponent<Renderer>().material = std::move(material);
  return o;
}

GameObject& Particles(Engine& e, std::string name, GameObject& parent, std::string material, float rate) {
  GameObject& o = Child(e, std::move(name), parent, Vector3::zero());
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.material = std::move(material);
  p.emissionRate = rate;
  return o;
}

// Makes one walker and its two stops, all positions in the zone's space, and adds the walker to
// the pick's passenger list in call order.
void BuildFigure(Engine& e, GameObject& zone, int index, Vector3 from, Vector3 via, Vector3 to, PickPassengers& pick) {
  GameObject& figure = Child(e, "Figure" + std::to_string(index), zone, from);
  CharacterController& cc = figure.AddComponent<CharacterController>();
  cc.radius = 0.3f;
  cc.height = kFigureHeight;
  figure.AddComponent<Animator>();
  // The mesh is a separate child so that its scale doesn't reach the figure, whose controller
  // already has its radius and height in metres.
  Look(e, "Mesh", figure, Vector3::zero(), {0.5f, kFigureHeight, 0.4f}, "figure");
  PassengersSitting& walker = figure.AddComponent<PassengersSitting>();
  walker.canISit = true;
  // The stops are children of the zone, not of the figure, or they would move along with the
  // walker. The order matters: via first, then to.
  for (const Vector3& p : {via, to})
    walker.tt.push_back(Child(e, "Waypoint" + std::to_string(walker.tt.size() + 1), zone, p));
  pick.passenger.push_back(walker);
}

}  // namespace

void BuildPickupZone(Engine& e, GameObject& levelRoot, const PickupContent& pickup, const TrackLayout& track) {
  const TrackSample at = track.At(pickup.at);
  // Only the heading is taken from the track sample, so the zone stays upright on a slope and its
  // local heights below remain vertical.
  const Quaternion heading = Quaternion::Euler(0, at.heading, 0);
  GameObject& zone = e.CreateObject("PickupZone", &levelRoot);
  // Raised by half the volume's height of 3, so the box reaches from the deck to 3 m above it, and
  // the deck lies at local y = -1.5.
  zone.SetPositionAndRotation(at.position + Vector3{0, 1.5f, 0}, heading);
  BoxCollider& volume = zone.AddComponent<BoxCollider>();
  volume.size = {at.width, 3, PickupZone::kLength};
  volume.isTrigger = true;
  zone.AddComponent<Renderer>().material = "pickup_zone";
  PickPassengers& pick = zone.AddComponent<PickPassengers>();

  // The loading platform beside the deck, level with it, in the zone's own space.
  const float x = pickup.side * (at.width / 2 + 0.5f + kPlatformWidth / 2);
  // The platform is 1 m thick, so a centre at -2.0 puts its top at -1.5, the deck's height. With a
  // deck 8 m wide and side 1, x is 4 + 0.5 + 3 = 7.5, which leaves a half-metre gap to the deck's
  // edge.
  GameObject& platform = Child(e, "LoadingPlatform", zone, {x, -2.0f, 0});
  platform.AddComponent<BoxCollider>().size = {kPlatformWidth, 1, PickupZone::kLength};
  platform.AddComponent<Renderer>().material = "platform";
  // The pallet is 1.2 m high, so its centre at -0.9 rests it on the platform's top at -1.5.
  pick.GoodsToPick = Look(e, "GoodsToPick", zone, {x, -0.9f, 0}, {2.0f, 1.2f, 2.0f}, "goods_pallet");

  // Figures come from both ends of the platform to wait beside the car.
  const float y = -1.5f + kFigureHeight / 2 + 0.1f;
  const float half = PickupZone::kLength / 2 - 1;
  for (int i = 0; i < MissionLook::kFigures; ++i) {
    // Even figures start at the rear end and odd ones at the front, each in its own lane 1.2 m
    // from the next. With half = 5 the first walks from -5 through -2.5 to -0.75, the second from
    // 5 through 2.5 to 1.35.
    const float end = i % 2 == 0 ? -half : half;
    const float lane = x + pickup.side * (static_cast<float>(i) - 1) * 1.2f;
    BuildFigure(e, zone, i + 1, {lane, y, end}, {lane, y, end * 0.5f}, {lane, y, end * 0.15f + static_cast<float>(i) * 0.6f},
                pick);
  }

  // Sits 6 m behind the zone's rear edge and starts disabled; the pick gets the reference to it.
  GameObject& inner = Child(e, "InnerCamera", zone, {0, 3.5f, -PickupZone::kLength / 2 - 6});
  inner.SetLocalRotation(Quaternion::Euler(15, 0, 0));
  inner.AddComponent<Camera>().setEnabled(false);
  pick.innerCam = inner;
}

// Expects a car whose wheels are already listed and whose "Body" child, if it has one, exists. It
// adds components without looking for earlier ones, so a second call on the same car would double
// them.
void DressPlayerCar(Engine& e, CarController& car, const LevelDefinition* level) {
  Engine::ConstructionScope scope(e);
  GameObject& root = car.gameObject();
  const VehicleTemplate& t = car.carTemplate;
  // The body's rear face, taking the car's origin as the body's centre: a body 4 m long gives -2,
  // and the exhaust goes 0.1 m behind that.
  const float rear = -t.body.size.z / 2;
  root.AddComponent<WaterControllers>();

  GameObject& exhaust = Child(e, "Exhaust", root, {t.body.size.x * 0.3f, -t.body.size.y * 0.3f, rear - 0.1f});
  NosController& nos = exhaust.AddComponent<NosController>();
  nos.carController = car;
  nos.defaultParticles = Particles(e, "Smoke", exhaust, "exhaust_smoke", 12);
  nos.nosParticles = Particles(e, "NitroFlames", exhaust, "nitro_flame", 60);
  // The flames start hidden while the smoke stays active, so a new car begins with its ordinary
  // exhaust.
  nos.nosParticles->SetActive(false);

  GameObject& brake = Child(e, "BrakeLights", root, {0, 0, rear - 0.02f});
  LightsController& lights = brake.AddComponent<LightsController>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& lamp = Look(e, side < 0 ? "Left" : "Right", brake, {side * t.body.size.x * 0.4f, 0, 0},
                            {0.3f, 0.15f, 0.05f}, "brake_light");
    Light& light = lamp.AddComponent<Light>();
    light.color = {1, 0.1f, 0.05f};
    light.range = 4;
    lights.Lights.push_back(lamp);
  }

  HoodCameraManager& hood = root.AddComponent<HoodCameraManager>();
  // The body the window draws from the car's template, in the car's paint: hidden in the hood
  // view, where it would fill the screen.
  if (GameObject* body = root.Find("Body")) {
    Renderer& look = body->AddComponent<Renderer>();
    look.material = "Car" + std::to_string(t.car);
    hood.VehicleMain.push_back(look);
  }
  hood.hoodCameraEntities.push_back(
      Look(e, "Dashboard", root, {0, t.body.size.y * 0.3f, t.body.size.z * 0.15f}, {t.body.size.x * 0.9f, 0.1f, 0.4f},
           "dashboard"));

  // Paddle wheels: each wheel gets a paddle look and a small trigger that feels the water.
  for (const Ref<WheelCollider>& w : car.wheels) {
    // An empty wheel slot is skipped and the remaining wheels are still fitted.
    if (!w) continue;
    GameObject& wheel = w->gameObject();
    const float d = 2 * w->radius;
    SphereCollider& feel = wheel.AddComponent<SphereCollider>();
    feel.radius = w->radius;
    feel.isTrigger = true;
    WaterWheel& water = wheel.AddComponent<WaterWheel>();
    // The tyre is drawn from the wheel collider; its transform is what the paddle turns with.
    water.WheelTransform = Child(e, "WheelMesh", wheel, Vector3::zero());
    // The paddle is 15% wider than the tyre so that it shows around it: a radius of 0.4 gives 0.92
    // across against 0.8.
    water.WaterWheelTransform = Look(e, "PaddleWheel", wheel, Vector3::zero(), {d * 1.15f, 0.35f, d * 1.15f}, "paddle_wheel");
  }

  // Free drive has no level, so the car keeps everything fitted above but gets neither arrow nor
  // goods.
  if (!level) return;
  GameObject& arrow = Child(e, "CheckpointArrow", root, {0, t.body.size.y / 2 + 1.4f, 0});
  arrow.AddComponent<Helper>().DistanceToHide = MissionLook::kArrowHides;
  Look(e, "ArrowMesh", arrow, Vector3::zero(), {0.5f, 0.25f, 1.4f}, "guide_arrow");
  if (level->cargo || level->isPickUpLevel) LoadTruckGoods(e, car);
}

}  // namespace vg
