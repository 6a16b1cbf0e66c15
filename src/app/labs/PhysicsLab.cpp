// The physics lab scene: a handful of bodies, triggers, wheels, a joint and a walker.
#include "app/labs/PhysicsLab.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Text.h"

namespace vg {
namespace {

// Counts what the lab's objects report, for its texts.
struct LabCounts {
  int landings = 0;
  // stays grows by one per OnTriggerStay call, so it can far exceed enters while a body lingers in
  // the gate.
  int enters = 0, stays = 0, exits = 0;
};

class LabCrate : public Component {
 public:
  // Points into the LabReport on "Lab" and is not owned. It is used without a null check, so it
  // must be set before the first collision.
  LabCounts* counts = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    // Crates are tagged "Goods" and the ramp gets no tag here, so only hits on the ground count,
    // not crate on crate.
    if (c.tag == "Land") ++counts->landings;
  }
};

class LabGate : public Component {
 public:
  LabCounts* counts = nullptr;
  void OnTriggerEnter(Collider&) override { ++counts->enters; }
  void OnTriggerStay(Collider&) override { ++counts->stays; }
  void OnTriggerExit(Collider&) override { ++counts->exits; }
};

// Drives the lab car: the input axes when any is given, else a steady circle.
class LabDriver : public Component {
 public:
  std::array<Ref<WheelCollider>, 4> wheels;  // front left, front right, rear left, rear right
  void FixedUpdate() override {
    const Input& in = engine().input();
    float throttle = in.GetAxis("throttle"), brake = in.GetAxis("brake"), steer = in.GetAxis("steer");
    // The steady circle applies only when the three axes are exactly zero. Braking alone therefore
    // gives throttle 0 and steer 0, not the automatic values.
    if (throttle == 0 && brake == 0 && steer == 0) throttle = 0.4f, steer = 0.5f;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      if (!wheels[i]) continue;
      // Indexes 2 and 3 are the driven rear wheels: the automatic throttle of 0.4 gives each 600 *
      // 0.4 = 240. The front pair gets 0.
      wheels[i]->motorTorque = i >= 2 ? 600 * throttle : 0;
      wheels[i]->brakeTorque = 3000 * brake;
      // Only the front pair steers; the automatic 0.5 gives 15 degrees.
      if (i < 2) wheels[i]->steerAngle = 30 * steer;
    }
  }
};

class LabWalker : public Component {
 public:
  void Update() override {
    const float t = static_cast<float>(engine().time().time);
    const float dt = engine().time().deltaTime;
    // The direction turns one radian per second at 1.5 units per second, which makes a circle of
    // radius 1.5 on open ground. The constant -1 keeps pressing the walker down onto the floor.
    if (auto* cc = gameObject().GetComponent<CharacterController>()) cc->Move(Vector3{std::cos(t), -1, std::sin(t)} * (1.5f * dt));
  }
};

// Tows the truck round a wide circle; the trailer follows on its joint.
class LabTow : public Component {
 public:
  void FixedUpdate() override {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) return;
    const Vector3 v = gameObject().forward() * 3.0f;
    // Forward speed is forced in each physics step, but the body's own vertical velocity is kept
    // so that it can still fall and settle.
    rb->SetVelocity({v.x, rb->velocity().y, v.z});
    // Zero on x and z also wipes out any pitching or rolling the truck has picked up.
    rb->SetAngularVelocity({0, 0.2f, 0});
  }
};

// Owns the counters that the crates and the gate write through raw pointers, so it has to live as
// long as they do. Update rewrites both texts from them every frame.
class LabReport : public Component {
 public:
  LabCounts counts;
  Ref<Text> crates, gate;
  void Update() override {
    if (crates) crates->text = "Crate landings: " + std::to_string(counts.landings);
    if (gate)
      gate->text = "Gate: " + std::to_string(counts.enters) + " in, " + std::to_string(counts.stays) + " stays, " +
                   std::to_string(counts.exits) + " out";
  }
};

GameObject& Box(Engine& e, const char* name, GameObject* parent, Vector3 pos, Vector3 size) {
  GameObject& o = e.CreateObject(name, parent);
  o.SetLocalPosition(pos);
  o.AddComponent<BoxCollider>().size = size;
  return o;
}

Rigidbody& Body(GameObject& o, float mass) {
  Rigidbody& rb = o.AddComponent<Rigidbody>();
  rb.mass = mass;
  return rb;
}

}  // namespace

void BuildPhysicsLab(Engine& engine) {
  GameObject& root = engine.CreateObject("Lab");
  LabReport& report = root.AddComponent<LabReport>();
  GameObject& cratesText = engine.CreateObject("Crates", &root);
  report.crates = cratesText.AddComponent<Text>("Crate landings: 0");
  report.crates->rect = {40, 40, 400, 40};
  GameObject& gateText = engine.CreateObject("Gate", &root);
  report.gate = gateText.AddComponent<Text>("Gate: 0 in, 0 stays, 0 out");
  report.gate->rect = {40, 100, 400, 40};

  GameObject& world = engine.CreateObject("World");
  // The box is 1 high and centred at -0.5, which puts its top at height 0; the other heights in
  // the scene build on that.
  Box(engine, "Ground", &world, {0, -0.5f, 0}, {200, 1, 200}).tag = "Land";
  GameObject& ramp = Box(engine, "Ramp", &world, {-20, 0, 20}, {8, 0.4f, 12});
  // Centred at height 0 and tilted 12 degrees, the 12-long ramp has one end about 6 * sin(12°) =
  // 1.25 under the ground and the other as far above, so a car meets no step at its foot.
  ramp.SetLocalRotation(Quaternion::AngleAxis(-12, Vector3::right()));

  for (int i = 0; i < 5; ++i) {
    // Centres lie 1.2 apart (2.0, 3.2, up to 6.8) for crates 1 high, leaving gaps of 0.2, so they
    // start without touching and fall as a loose stack.
    GameObject& crate = Box(engine, "Crate", &world, {10, 2.0f + 1.2f * static_cast<float>(i), 0}, {1, 1, 1});
    crate.tag = "Goods";
    Body(crate, 20);
    crate.AddComponent<LabCrate>().counts = &report.counts;
  }

  GameObject& gate = Box(engine, "GateZone", &world, {0, 1, 12}, {6, 3, 1});
  gate.GetComponent<BoxCollider>()->isTrigger = true;
  gate.AddComponent<LabGate>().counts = &report.counts;
  GameObject& ball = engine.CreateObject("Ball", &world);
  ball.SetLocalPosition({0, 0.5f, 0});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  // The ball starts resting on the ground and heads along +z, straight for the gate, whose near
  // face is at z = 11.5. Its front touches that when its centre is at 11, about 2.75 s later if it
  // loses no speed.
  Body(ball, 5).SetVelocity({0, 0, 4});

  // A car on four wheel colliders.
  GameObject& car = engine.CreateObject("Car", &world);
  car.SetLocalPosition({-10, 1, -10});
  Rigidbody& carBody = Body(car, 1200);
  // Lowering the centre of mass makes the car harder to tip over in its turn.
  carBody.SetCenterOfMass({0, -0.3f, 0});
  Box(engine, "Shell", &car, {0, 0, 0}, {1.8f, 0.6f, 4.2f});
  LabDriver& driver = car.AddComponent<LabDriver>();
  // The order must match LabDriver's wheels: front pair first, then rear, since torque and
  // steering are chosen by index.
  const Vector3 corners[4] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
  for (std::size_t i = 0; i < 4; ++i) {
    GameObject& w = engine.CreateObject("Wheel" + std::to_string(i), &car);
    w.SetLocalPosition(corners[i]);
    WheelCollider& wc = w.AddComponent<WheelCollider>();
    wc.radius = 0.35f;
    driver.wheels[i] = wc;
  }

  // A truck pulled along with a trailer on a joint.
  GameObject& truck = Box(engine, "Truck", &world, {20, 0.8f, -20}, {2, 1.2f, 4});
  Body(truck, 2000);
  truck.AddComponent<LabTow>();
  GameObject& trailer = Box(engine, "Trailer", &world, {20, 0.8f, -24.6f}, {2, 1.2f, 4});
  Body(trailer, 800);
  ConfigurableJoint& hitch = trailer.AddComponent<ConfigurableJoint>();
  hitch.connectedBody = truck.GetComponent<Rigidbody>();
  // The anchor is at z = -24.6 + 2.3 = -22.3, halfway across the 0.6 gap between the truck's rear
  // at -22 and the trailer's front at -22.6.
  hitch.anchor = {0, 0, 2.3f};
  hitch.angularXMotion = hitch.angularZMotion = ConfigurableJointMotion::Limited;

  GameObject& walker = engine.CreateObject("Walker", &world);
  walker.SetLocalPosition({-5, 1, 5});
  walker.AddComponent<CharacterController>();
  walker.AddComponent<LabWalker>();
}

}  // namespace vg
