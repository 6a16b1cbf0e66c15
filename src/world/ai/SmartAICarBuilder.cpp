// The AI car's objects: body collider tagged for the race volumes, four wheels with their
// models, the centre-of-mass marker, and the driver.
#include "world/ai/SmartAICarBuilder.h"

#include <algorithm>

#include "level/race/RaceEntrant.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"

namespace vg {

// Builds an opponent from the root down: rigid body, shell, wheels and centre-of-mass marker, then
// the driver component, which is handed the body, wheels and marker. The physical shape comes from
// the vehicle template, the engine and steering from the opponent content. GearTorqueCurves turns
// the same gear speeds into one curve per gear; an empty list gives no curves.
std::vector<AnimationCurve> GearTorqueCurves(const std::vector<float>& gearSpeed) {
  std::vector<AnimationCurve> curves;
  for (std::size_t g = 0; g < gearSpeed.size(); ++g) {
    const float top = gearSpeed[g];
    // Speeds {40, 80} give the first gear full pull to 40, falling to 0.4 at 96, and the last gear
    // full pull to 80, falling to 0 at 92.
    const float fade = g + 1 < gearSpeed.size() ? gearSpeed[g + 1] * 1.2f : top * 1.15f;
    const float tail = g + 1 < gearSpeed.size() ? 0.4f : 0.0f;  // the last gear stops pulling
    // The last key stays at least 1 past the gear's top, so that it never falls on or before it: a
    // last gear with top 5 ends at 6, not 5.75.
    curves.push_back(AnimationCurve({{0, 1, 0, 0}, {top, 1, 0, 0}, {std::max(fade, top + 1), tail, 0, 0}}));
  }
  return curves;
}

VelkSmartAICar& BuildSmartAICar(Engine& e, std::string name, const VehicleTemplate& t, const OpponentContent& authored,
                                Vector3 position, Quaternion rotation, GameObject* parent) {
  Engine::ConstructionScope scope(e);
  GameObject& root = e.CreateObject(std::move(name), parent);
  // The lift is turned with the car, so on a slope it follows the car's own up axis, not the
  // world's.
  root.SetPositionAndRotation(position + rotation * Vector3{0, t.rideHeight() + 0.02f, 0}, rotation);
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.mass = t.body.mass;

  GameObject& shell = e.CreateObject("Body", &root);
  shell.tag = "AICarCollider";
  shell.AddComponent<BoxCollider>().size = t.body.size;
  shell.AddComponent<Renderer>().material = "car_ai";

  static const char* const kNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  WheelCollider* wheels[4] = {};
  GameObject* models[4] = {};
  // The template's wheels must come in the order of kNames, since the driver's wheel slots are
  // filled by index below.
  for (std::size_t i = 0; i < 4; ++i) {
    const VehicleTemplate::Wheel& w = t.wheels[i];
    GameObject& o = e.CreateObject(kNames[i], &root);
    o.SetLocalPosition(w.position);
    WheelCollider& c = o.AddComponent<WheelCollider>();
    c.radius = w.radius;
    c.suspensionDistance = w.suspensionDistance;
    c.suspensionSpring.spring = w.spring;
    c.suspensionSpring.damper = w.damper;
    // Mass grows with the square of the radius: 0.4 gives 20, 0.5 gives 31.25.
    c.mass = 20.0f * (w.radius / 0.4f) * (w.radius / 0.4f);
    wheels[i] = &c;
    GameObject& model = e.CreateObject(std::string(kNames[i]) + " Model", &root);
    model.SetLocalPosition(w.position);
    model.AddComponent<Renderer>().material = "wheel";
    models[i] = &model;
  }
  GameObject& com = e.CreateObject("COM", &root);
  com.SetLocalPosition(t.body.centerOfMass);

  RaceEntrant& entrant = root.AddComponent<RaceEntrant>();
  VelkSmartAICar& car = root.AddComponent<VelkSmartAICar>();
  car.rigid = body;
  car.race = entrant;
  car.COM = com;
  car.FrontLeftWheelCollider = *wheels[0];
  car.FrontRightWheelCollider = *wheels[1];
  car.RearLeftWheelCollider = *wheels[2];
  car.RearRightWheelCollider = *wheels[3];
  car.FrontLeftWheelTransform = *models[0];
  car.FrontRightWheelTransform = *models[1];
  car.RearLeftWheelTransform = *models[2];
  car.RearRightWheelTransform = *models[3];
  car._wheelTypeChoise = static_cast<VelkSmartAICar::WheelType>(authored.wheelType);
  car.engineTorque = authored.engineTorque;
  car.brakeTorque = authored.brakeTorque;
  car.maximumSpeed = authored.maximumSpeed;
  car.steerAngle = authored.steerAngle;
  car.highSpeedSteerAngle = authored.highSpeedSteerAngle;
  car.highSpeedSteerAngleAtSpeed = authored.highSpeedSteerAngleAtSpeed;
  car.gearSpeed = authored.gearSpeed;
  // Count, speeds and curves come from one list, so a gear index below totalGears is valid in
  // each.
  car.totalGears = static_cast<std::int32_t>(authored.gearSpeed.size());
  car.engineTorqueCurve = GearTorqueCurves(authored.gearSpeed);
  car.engineClip = "engine";
  car.skidClip = "skid";
  car.crashClips = {"crash1", "crash2"};
  car.setEnabled(false);
  return car;
}

}  // namespace vg
