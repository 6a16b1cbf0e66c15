// Building cars and the package's scene objects.
#include "platform/vehicle/Vehicles.h"

#include "platform/engine/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/TruckTrailer.h"

namespace vg {
namespace {

// Assembles cars, cameras, on-screen controls and the minimap out of engine objects and
// components. SpawnVehicle makes the root, its rigid body, the colliders and the wheels, then the
// optional cargo bed and trailer, and configures the controller last. Objects find each other by
// searching the scene at build time: the controls look for the chase camera, and a player's car
// looks for both. Building the camera, then the controls, then the car therefore makes all these
// links.
const char* const kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

WheelCollider& AddWheel(GameObject& o, float radius, float suspension, float spring, float damper) {
  WheelCollider& w = o.AddComponent<WheelCollider>();
  w.radius = radius;
  w.suspensionDistance = suspension;
  w.suspensionSpring.spring = spring;
  w.suspensionSpring.damper = damper;
  // Mass grows with the square of the radius, as for a disc of constant width: 20 at 0.4 m, 80 at
  // 0.8 m.
  w.mass = 20.0f * (radius / 0.4f) * (radius / 0.4f);
  return w;
}

void BuildCargoBed(Engine& engine, GameObject& root, const VehicleTemplate::CargoBed& bed) {
  GameObject& o = engine.CreateObject("CargoBed", &root);
  o.SetLocalPosition(bed.center);
  constexpr float kWall = 0.08f;
  const Vector3 s = bed.size;
  struct Wall {
    const char* name;
    Vector3 center, size;
  };
  // Each wall's centre lies half a wall thickness outside the inner size, so the inner faces sit
  // exactly on the rim: a 1.8 m wide bed puts the side walls at x = 0.94 either way, with inner
  // faces at 0.9. The side walls are two thicknesses longer than the bed (2.16 m for 2.0 m) to
  // close the corners.
  const Wall walls[] = {{"Wall L", {-(s.x + kWall) / 2, 0, 0}, {kWall, s.y, s.z + 2 * kWall}},
                        {"Wall R", {(s.x + kWall) / 2, 0, 0}, {kWall, s.y, s.z + 2 * kWall}},
                        {"Wall F", {0, 0, (s.z + kWall) / 2}, {s.x, s.y, kWall}},
                        {"Wall B", {0, 0, -(s.z + kWall) / 2}, {s.x, s.y, kWall}}};
  for (const Wall& w : walls) {
    BoxCollider& box = engine.CreateObject(w.name, &o).AddComponent<BoxCollider>();
    box.center = w.center;
    box.size = w.size;
  }
}

// Needs a template whose trailer is set and a truck whose `rigid` is already assigned, because the
// joint ties the trailer to that body. The trailer is a child of the truck, so its positions here
// are in the truck's space and those of its own wheels in the trailer's.
void BuildTrailer(Engine& engine, CarController& truck, const VehicleTemplate& t) {
  const VehicleTemplate::Trailer& authored = *t.trailer;
  GameObject& o = engine.CreateObject("Trailer", &truck.gameObject());
  // The trailer's front face sits just behind the hitch; its axle `length` behind the hitch.
  constexpr float kHitchReach = 0.3f;
  // With the default sizes the centre is at y = -0.2 + 0.3 = 0.1 and z = -2.3 - 2.5 - 0.3 = -5.1,
  // which leaves the front face at z = -2.6, 0.3 m behind the hitch.
  const Vector3 centre{authored.hitch.x, authored.hitch.y + 0.3f, authored.hitch.z - authored.size.z / 2 - kHitchReach};
  o.SetLocalPosition(centre);
  Rigidbody& body = o.AddComponent<Rigidbody>();
  body.mass = authored.mass;
  body.angularDrag = 0.1f;
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.size = authored.size;
  // A quarter of the height below the box's centre, 0.4 m for a 1.6 m tall trailer, which makes it
  // harder to tip over.
  body.SetCenterOfMass({0, -authored.size.y * 0.25f, 0});

  TruckTrailer& trailer = o.AddComponent<TruckTrailer>();
  trailer.truck = truck;
  trailer.rigid = body;
  trailer.hitchOnTruck = authored.hitch;
  // The trailer is not turned against the truck yet, so a plain subtraction converts the hitch to
  // the trailer's space: (0, -0.3, 2.8) with the defaults. The joint's anchor and HitchGap both
  // rely on this being the same point as hitchOnTruck.
  trailer.hitchOnTrailer = authored.hitch - centre;

  ConfigurableJoint& joint = o.AddComponent<ConfigurableJoint>();
  joint.connectedBody = truck.rigid;
  joint.anchor = trailer.hitchOnTrailer;
  joint.angularXMotion = ConfigurableJointMotion::Limited;
  joint.angularYMotion = ConfigurableJointMotion::Free;
  joint.angularZMotion = ConfigurableJointMotion::Limited;
  joint.angularXLimit = 25.0f;
  joint.angularZLimit = 15.0f;
  trailer.joint = joint;

  // The trailer's wheels reach the ground where the truck's rear wheels do.
  const VehicleTemplate::Wheel& rear = t.wheels[2];
  constexpr float kSuspension = 0.3f;
  // Assumes springs at half their travel, as rideHeight() does. A rear wheel at y = 0 with radius
  // 0.4 and travel 0.25 puts the ground at -0.525; the trailer's wheel then sits at -0.525 + 0.4 +
  // 0.15 - 0.1 = -0.075 in the trailer's space.
  const float ground = rear.position.y - rear.radius - rear.suspensionDistance * 0.5f;
  const float wheelY = ground + authored.wheelRadius + kSuspension * 0.5f - centre.y;
  // `length` counts from the hitch and not from the trailer's centre: 2.8 - 5.6 = -2.8.
  const float axleZ = trailer.hitchOnTrailer.z - authored.length;
  const float side = authored.size.x / 2 - authored.wheelRadius * 0.5f;
  const char* names[2] = {"Trailer Wheel L", "Trailer Wheel R"};
  for (int i = 0; i < 2; ++i) {
    GameObject& w = engine.CreateObject(names[i], &o);
    w.SetLocalPosition({i == 0 ? -side : side, wheelY, axleZ});
    // Springs and dampers scale with the trailer's share of the truck's mass, doubled because two
    // wheels carry the load that four carry on the truck: 35000 * 900 / 1200 * 2 = 52500.
    trailer.wheels[static_cast<std::size_t>(i)] =
        AddWheel(w, authored.wheelRadius, kSuspension, rear.spring * authored.mass / t.body.mass * 2, rear.damper * authored.mass / t.body.mass * 2);
  }
}

}  // namespace

// The lift onto the wheels is turned by `rotation`, so on a slope the car rises along its own up
// axis. It is the ride height plus 2 cm, which starts the springs slightly less compressed than at
// rest.
CarController& SpawnVehicle(Engine& engine, const VehicleTemplate& t, const CarStats& stats, Vector3 position,
                            Quaternion rotation, const SpawnOptions& options) {
  Engine::ConstructionScope scope(engine);
  GameObject& root = engine.CreateObject(t.name.empty() ? "Car" : t.name, options.parent);
  // `position` is the ground under the car: the car stands on its wheels there.
  root.SetPositionAndRotation(position + rotation * Vector3{0, t.rideHeight() + 0.02f, 0}, rotation);
  if (options.registerAsPlayer) root.tag = "Player";

  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.mass = t.body.mass;
  body.angularDrag = 0.05f;
  body.maxAngularVelocity = 6.0f;

  GameObject& bodyObject = engine.CreateObject("Body", &root);
  bodyObject.tag = options.registerAsPlayer ? "PlayerCollider" : "Untagged";
  bodyObject.AddComponent<BoxCollider>().size = t.body.size;

  GameObject& trigger = engine.CreateObject("Trigger", &root);
  trigger.tag = options.registerAsPlayer ? "PlayerTrigger" : "Untagged";
  auto& triggerBox = trigger.AddComponent<BoxCollider>();
  triggerBox.isTrigger = true;
  // Two per cent larger than the body box, so the trigger's faces stand just outside the solid
  // ones.
  triggerBox.size = t.body.size * 1.02f;

  CarController& car = root.AddComponent<CarController>();
  // Has to be set before BuildTrailer runs, which connects the joint to it.
  car.rigid = body;
  // The order is the template's: front left, front right, rear left, rear right. Names, authored
  // wheels and car.wheels share the index, so they must be reordered together.
  for (std::size_t i = 0; i < 4; ++i) {
    const VehicleTemplate::Wheel& authored = t.wheels[i];
    GameObject& w = engine.CreateObject(kWheelNames[i], &root);
    w.SetLocalPosition(authored.position);
    car.wheels[i] = AddWheel(w, authored.radius, authored.suspensionDistance, authored.spring, authored.damper);
  }
  if (t.cargoBed) BuildCargoBed(engine, root, *t.cargoBed);
  // The centre of mass is the template's, whatever the colliders add up to.
  body.SetCenterOfMass(t.body.centerOfMass);
  if (t.trailer) BuildTrailer(engine, car, t);

  car.Configure(t, stats);
  // Written after Configure, so the options have the last word on both flags.
  car.canControl = options.isControllable;
  car.engineRunning = options.isEngineRunning;

  // Either link is skipped when the scene has no such object. A car that is not the player's
  // leaves the camera and controls with the car they already had.
  if (options.registerAsPlayer) {
    if (CarCamera* cam = engine.FindObjectOfType<CarCamera>(true)) cam->SetTarget(&car);
    if (MobileControls* controls = engine.FindObjectOfType<MobileControls>(true)) controls->car = car;
  }
  return car;
}

CarCamera& BuildChaseCamera(Engine& engine) {
  GameObject& o = engine.CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.AddComponent<Camera>();
  return o.AddComponent<CarCamera>();
}

OrbitCamera& BuildOrbitCamera(Engine& engine) {
  GameObject& o = engine.CreateObject("OrbitCamera");
  o.AddComponent<Camera>();
  OrbitCamera& orbit = o.AddComponent<OrbitCamera>();
  orbit.setEnabled(false);
  return orbit;
}

MobileControls& BuildDrivingControls(Engine& engine, GameObject* canvas) {
  Engine::ConstructionScope scope(engine);
  GameObject& root = engine.CreateObject("DrivingControls", canvas);
  MobileControls& c = root.AddComponent<MobileControls>();
  // Each picture is a component on its own child object, so it is switched off here separately
  // from MobileControls.
  auto image = [&](const char* name, const char* sprite, Rect r) {
    Image& img = engine.CreateObject(name, &root).AddComponent<Image>(sprite);
    img.rect = r;
    img.setEnabled(false);
    return Ref<Image>(img);
  };
  // `press` is a pointer to a member function, which lets one helper wire every button to its own
  // handler.
  auto button = [&](const char* name, const char* label, Rect r, void (MobileControls::*press)()) {
    GameObject& o = engine.CreateObject(name, &root);
    Button& b = o.AddComponent<Button>();
    b.rect = r;
    b.setEnabled(false);
    o.AddComponent<Text>(label).rect = r;
    // The listener holds a Ref and looks it up at each press, so a button that outlives the
    // controls does nothing instead of calling into a destroyed object.
    b.AddListener([self = Ref<MobileControls>(c), press] {
      if (MobileControls* m = self.get()) (m->*press)();
    });
    return Ref<Button>(b);
  };
  // Rectangles are x, y, width, height. The steering wheel covers part of both arrows, so showing
  // them together would draw one over the other.
  c.leftArrow = image("Left", "ui_arrow_left", {40, 520, 150, 150});
  c.rightArrow = image("Right", "ui_arrow_right", {210, 520, 150, 150});
  c.steeringWheel = image("SteeringWheel", "ui_steering_wheel", {40, 420, 260, 260});
  c.brakePedal = image("Brake", "ui_pedal_brake", {920, 540, 140, 150});
  c.gasPedal = image("Gas", "ui_pedal_gas", {1090, 500, 150, 190});
  c.nitroButton = image("Nitro", "ui_nitro", {1100, 360, 120, 120});
  c.handbrakeButton = image("Handbrake", "ui_handbrake", {950, 400, 110, 110});
  c.resetButton = button("Reset", "Reset", {1040, 20, 100, 70}, &MobileControls::PressReset);
  c.cameraButton = button("Camera", "Camera", {1150, 20, 110, 70}, &MobileControls::PressCamera);
  c.pauseButton = button("Pause", "Pause", {20, 20, 90, 70}, &MobileControls::PressPause);
  // Without a chase camera in the scene at this moment, chaseCamera stays unset.
  if (CarCamera* cam = engine.FindObjectOfType<CarCamera>(true)) c.chaseCamera = cam;
  c.setEnabled(false);
  return c;
}

Minimap& BuildMinimap(Engine& engine) { return engine.CreateObject("Minimap").AddComponent<Minimap>(); }

}  // namespace vg
