// The vehicle lab: static boxes for the ground, the ramp and the curve's kerbs; the package's
// camera, controls and minimap; one car.
#include "app/labs/VehicleLabScene.h"

#include <charconv>
#include <cmath>

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/Vehicles.h"
#include "profile/CarUpgrade.h"
#include "world/skidmarks/SkidmarkFitting.h"

namespace vg {
namespace {

// Builds a test ground and lets the car on it be swapped while the scene runs. Loading the
// registered scene calls BuildLab, which lays the boxes, then the cameras, controls and minimap,
// and last a VehicleLab that spawns car 1. VehicleLab keeps no pointer to the car: Spawn and
// ResetCar look it up by the "Player" tag. RunVehicleLabCommand turns script text into a Spawn
// call and hands back its error text.
const Vector3 kStart{0, 0, -60};  // on the pad; the car stands on its wheels there

void Box(Engine& engine, GameObject& parent, const char* name, Vector3 position, Quaternion rotation, Vector3 size) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.tag = "Land";
  o.SetPositionAndRotation(position, rotation);
  o.AddComponent<BoxCollider>().size = size;
}

void BuildLab(Engine& engine, const std::shared_ptr<const GameContent>& content) {
  GameObject& track = engine.CreateObject("Track");
  // The pad: 400 m square in 50 m tiles (rays lose precision on much larger boxes).
  for (int x = -4; x < 4; ++x)
    for (int z = -4; z < 4; ++z)
      Box(engine, track, "Pad", {x * 50.0f + 25, -0.5f, z * 50.0f + 25}, Quaternion::identity(), {50, 1, 50});
  // A ramp ahead of the start: 30 m long, rising 4 m, then a drop back to the pad.
  const float rampAngle = std::atan2(4.0f, 30.0f) * 57.29578f;
  // The slope's length is sqrt(30² + 4²), about 30.3. With a thickness of 1 and the centre at 1.5,
  // the top face runs from about height 0 at z = 25 to about 4 at z = 55.
  Box(engine, track, "Ramp", {0, 1.5f, 40}, Quaternion::Euler(-rampAngle, 0, 0), {10, 1, 30.3f});
  // The curve: a quarter circle of kerbs, 60 m radius, 12 m wide, to the right of the start.
  constexpr int kPieces = 18;
  constexpr float kRadius = 60, kHalfWidth = 6;
  // At angle 0 the lane's middle is at x = 80 - 60 = 20, level with the start, with kerbs at x =
  // 14 and x = 26.
  const Vector3 centre{80, 0, -60};
  for (int i = 0; i < kPieces; ++i) {
    // The half step gives the middle of each 5-degree piece: 2.5, 7.5, up to 87.5.
    const float a = (i + 0.5f) * 90.0f / kPieces;
    const Quaternion q = Quaternion::Euler(0, a, 0);
    for (float r : {kRadius - kHalfWidth, kRadius + kHalfWidth}) {
      const Vector3 p = centre + q * Vector3{-r, 0.25f, 0};
      // Each kerb is as long as its share of the arc, so pieces meet end to end: about 4.7 m at
      // radius 54 and 5.8 m at 66.
      Box(engine, track, "Kerb", p, q, {0.4f, 0.5f, r * 3.14159f / 2 / kPieces});
    }
  }

  CarCamera& camera = BuildChaseCamera(engine);
  MobileControls& controls = BuildDrivingControls(engine, nullptr);
  BuildMinimap(engine);
  BuildOrbitCamera(engine);
  AddSkidmarkManager(engine);
  VehicleLab& lab = engine.CreateObject("VehicleLab").AddComponent<VehicleLab>();
  lab.content = content;
  controls.onReset = [l = Ref<VehicleLab>(lab)] {
    if (l) l->ResetCar();
  };
  controls.onPause = [l = Ref<VehicleLab>(lab)] {
    if (l) l->TogglePause();
  };
  controls.chaseCamera = camera;
  // Must follow the minimap and orbit camera, which Spawn looks up to aim at the new car, and the
  // assignment of content, without which it refuses.
  lab.Spawn(1, 0);
  controls.setEnabled(true);
}

}  // namespace

std::string VehicleLab::Spawn(int number, int upgradeSteps) {
  // Numbers start at 1. Both lists must reach the number, because the vehicle and its stats are
  // taken from the same index of each.
  if (!content || number < 1 || static_cast<std::size_t>(number) > content->vehicles.size() ||
      static_cast<std::size_t>(number) > content->profile.CarsList.size())
    return "no car " + std::to_string(number) + " in the content";
  if (upgradeSteps < 0 || upgradeSteps > 5) return "upgrades go from 0 to 5";
  // Runs after the checks, so a refused request keeps the current car. The old car goes at once,
  // before the new one exists, so that later lookups by tag cannot find it.
  if (GameObject* old = engine().FindWithTag("Player")) engine().DestroyImmediate(*old);
  const CarContent& c = content->profile.CarsList[static_cast<std::size_t>(number - 1)];
  const CarStats s = Upgraded(StatsOf(c), upgradeSteps);
  CarController& car = SpawnVehicle(engine(), content->vehicles[static_cast<std::size_t>(number - 1)], s, kStart,
                                    Quaternion::identity());
  if (Minimap* map = engine().FindObjectOfType<Minimap>()) map->SetTarget(&car.gameObject());
  FitWheelSkidmarks(car);
  if (OrbitCamera* orbit = engine().FindObjectOfType<OrbitCamera>(true)) orbit->target = &car.gameObject();
  carNumber = number;
  upgrades = upgradeSteps;
  return {};
}

// Sets the car down at rest half a metre above its ride height, so it drops onto its wheels.
// Without a car it does nothing.
void VehicleLab::ResetCar() {
  if (GameObject* p = engine().FindWithTag("Player"))
    if (CarController* car = p->GetComponent<CarController>())
      car->PlaceAtRest(kStart + Vector3{0, car->carTemplate.rideHeight() + 0.5f, 0}, Quaternion::identity());
}

// The 0.5 threshold tells the two states apart without comparing floats for equality.
void VehicleLab::TogglePause() { engine().SetTimeScale(engine().timeScale() < 0.5f ? 1.0f : 0.001f); }

void RegisterVehicleLabScene(Engine& engine, std::shared_ptr<const GameContent> content) {
  engine.RegisterScene(kVehicleLabSceneName, [content](Engine& e) { BuildLab(e, content); });
}

// The return value says whether the command was recognised, not whether it worked: a failed spawn
// still returns true, with the reason in error.
bool RunVehicleLabCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error) {
  if (cmd != "spawn") return false;
  error.clear();
  VehicleLab* lab = engine.FindObjectOfType<VehicleLab>();
  if (!lab) {
    error = "spawn works in the vehicle-lab scene";
    return true;
  }
  int number = 0, upgrades = 0;
  const auto cut = arg.find(' ');
  const std::string_view first = arg.substr(0, cut);
  auto [p, ec] = std::from_chars(first.data(), first.data() + first.size(), number);
  // The whole token must be a number, so "3x" is refused. The same test on the second token
  // refuses "3 " and "3  5", as from_chars accepts neither empty text nor leading spaces.
  bool ok = ec == std::errc{} && p == first.data() + first.size();
  if (ok && cut != std::string_view::npos) {
    const std::string_view second = arg.substr(cut + 1);
    auto [q, ec2] = std::from_chars(second.data(), second.data() + second.size(), upgrades);
    ok = ec2 == std::errc{} && q == second.data() + second.size();
  }
  // Only the form is checked here; "3 9" parses, and Spawn then rejects the 9 with its own
  // message.
  error = ok ? lab->Spawn(number, upgrades) : "spawn needs a car number and optionally upgrades 0 to 5";
  return true;
}

}  // namespace vg
