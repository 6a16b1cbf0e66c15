// Vehicle state report.
#include "app/report/VehicleState.h"

#include "platform/engine/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/TruckTrailer.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vg {
namespace {

// Reports the player's vehicle: motion, inputs, wheels, trailer, camera and touch controls. The
// vehicle is the object tagged "Player", and the CarController must sit on that same object, or
// the whole section is null. The trailer is searched for under the player, while the camera and
// controls are looked up through the engine and may be missing without affecting the rest.
nlohmann::json V3(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

nlohmann::json VehicleState(const Engine& engine) {
  const GameObject* player = engine.FindWithTag("Player");
  const CarController* car = player ? player->GetComponent<CarController>() : nullptr;
  if (!car) return nullptr;
  nlohmann::json s;
  s["name"] = player->name;
  s["car"] = car->carTemplate.car;
  s["position"] = V3(player->position());
  s["rotation"] = V3(player->eulerAngles());
  // Written without a factor, unlike the top speed below, so the field is taken to be in
  // kilometres per hour already.
  s["kmh"] = car->speed;
  s["forwardSpeed"] = car->forwardSpeed;
  s["gear"] = car->currentGear;
  s["rpm"] = car->engineRPM;
  s["canControl"] = car->canControl;
  s["engineRunning"] = car->engineRunning;
  s["inputs"] = {{"throttle", car->throttleInput},
                 {"brake", car->brakeInput},
                 {"steer", car->steerInput},
                 {"boost", car->boostInput},
                 {"handbrake", car->handbrakeInput}};
  s["boostTank"] = car->boostTank;
  // Converts from metres per second: a tuning value of 50 is reported as 180.
  s["topSpeedKmh"] = car->tuning().topSpeed * 3.6f;
  nlohmann::json wheels = nlohmann::json::array();
  for (const Ref<WheelCollider>& ref : car->wheels) {
    const WheelCollider* w = ref.get();
    // Empty wheel references are skipped, so wheels should be matched by name and not by index.
    if (!w) continue;
    // The slip values are read from this hit whether or not the wheel touches the ground, so check
    // "grounded" before relying on them.
    WheelHit hit;
    const bool grounded = w->GetGroundHit(hit);
    wheels.push_back({{"name", w->gameObject().name},
                      {"grounded", grounded},
                      {"forwardSlip", hit.forwardSlip},
                      {"sidewaysSlip", hit.sidewaysSlip},
                      {"rpm", w->rpm()}});
  }
  // The local list is not needed again, so it is moved to avoid a copy.
  s["wheels"] = std::move(wheels);
  if (const TruckTrailer* trailer = player->GetComponentInChildren<TruckTrailer>()) {
    // One angle between the two full rotations, so a difference in pitch or roll counts as well as
    // a turn; a trailer aligned with the truck gives 0.
    const float bend = Quaternion::Angle(player->rotation(), trailer->gameObject().rotation());
    s["trailer"] = {{"hitchGap", trailer->HitchGap()}, {"bend", bend}};
  } else {
    s["trailer"] = nullptr;
  }
  const CarCamera* camera = engine.FindObjectOfType<CarCamera>();
  s["camera"] = camera ? nlohmann::json(ToString(camera->cameraMode)) : nlohmann::json(nullptr);
  // These are two call counters and not the present state of the hood view; a script compares them
  // between two reports.
  s["hoodView"] = camera ? nlohmann::json({{"shown", camera->hoodShownCalls}, {"hidden", camera->hoodHiddenCalls}})
                         : nlohmann::json(nullptr);
  const MobileControls* controls = engine.FindObjectOfType<MobileControls>(true);
  // False covers both missing controls and controls that are switched off.
  s["controlsOn"] = controls != nullptr && controls->isActiveAndEnabled();
  s["scheme"] = ToString(VehicleSettings::Instance().selectedMobileController);
  return s;
}

}  // namespace vg
