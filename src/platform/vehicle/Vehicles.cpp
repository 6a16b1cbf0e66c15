// Building cars and the package's scene objects.
#include "platform/vehicle/Vehicles.h"

#include "platform/engine/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vg {
namespace {

const char* const kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

}  // namespace

CarController& SpawnVehicle(Engine& engine, const VehicleTemplate& t, const CarStats& stats, Vector3 position,
                            Quaternion rotation, const SpawnOptions& options) {
  Engine::ConstructionScope scope(engine);
  GameObject& root = engine.CreateObject(t.name.empty() ? "Car" : t.name, options.parent);
  root.SetPositionAndRotation(position, rotation);
  if (options.registerAsPlayer) root.tag = "Player";

  GameObject& body = engine.CreateObject("Body", &root);
  body.tag = options.registerAsPlayer ? "PlayerCollider" : "Untagged";
  body.AddComponent<BoxCollider>().size = t.body.size;

  GameObject& trigger = engine.CreateObject("Trigger", &root);
  trigger.tag = options.registerAsPlayer ? "PlayerTrigger" : "Untagged";
  auto& triggerCollider = trigger.AddComponent<BoxCollider>();
  triggerCollider.isTrigger = true;
  triggerCollider.size = t.body.size;

  for (int i = 0; i < 4; ++i) {
    GameObject& w = engine.CreateObject(kWheelNames[i], &root);
    w.SetLocalPosition(t.wheels[static_cast<std::size_t>(i)].position);
  }

  CarController& car = root.AddComponent<CarController>();
  car.Configure(t, stats);
  car.canControl = options.isControllable;
  car.engineRunning = options.isEngineRunning;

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
  auto image = [&](const char* name, const char* sprite, Rect r) {
    Image& img = engine.CreateObject(name, &root).AddComponent<Image>(sprite);
    img.rect = r;
    img.setEnabled(false);
    return Ref<Image>(img);
  };
  auto button = [&](const char* name, const char* label, Rect r, void (MobileControls::*press)()) {
    GameObject& o = engine.CreateObject(name, &root);
    Button& b = o.AddComponent<Button>();
    b.rect = r;
    b.setEnabled(false);
    o.AddComponent<Text>(label).rect = r;
    b.AddListener([self = Ref<MobileControls>(c), press] {
      if (MobileControls* m = self.get()) (m->*press)();
    });
    return Ref<Button>(b);
  };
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
  if (CarCamera* cam = engine.FindObjectOfType<CarCamera>(true)) c.chaseCamera = cam;
  c.setEnabled(false);
  return c;
}

Minimap& BuildMinimap(Engine& engine) { return engine.CreateObject("Minimap").AddComponent<Minimap>(); }

}  // namespace vg
