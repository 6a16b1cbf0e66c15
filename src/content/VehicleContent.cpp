// The car templates' reader and checks. Every value has a range a car can drive with;
// the rules between values (wheels ahead of wheels, a curve that ascends, gears that
// descend) are checked here too, each reported by its path.
#include "content/VehicleContent.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/Time.h"

namespace vg {
namespace {

// The physics integrates each wheel's spring and damper once per fixed step, carrying a
// quarter of the body's mass. Past these shares of the step a car at rest starts to bounce
// and then to climb: omega * step for the spring, damper * step / mass for the damper (which
// would otherwise take more than half a bounce's speed away in one step and overshoot).
constexpr float kStep = Time{}.fixedDeltaTime;
constexpr float kMaxSpringStep = 0.75f;
constexpr float kMaxDamperStep = 0.5f;
constexpr float kPi = 3.14159265f;

std::string Number(double v, const char* format = "%.0f") {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Refuses a spring or damper the fixed step cannot integrate for the wheel's share of the mass,
// saying which limit it breaks.
void CheckSuspension(const ContentNode& wheel, const VehicleTemplate::Wheel& w, float bodyMass) {
  if (!wheel.exists() || bodyMass <= 0) return;
  const double share = bodyMass / 4.0;
  const double omega = std::sqrt(w.spring / share);
  const double maxSpring = share * std::pow(kMaxSpringStep / kStep, 2);
  const auto hz = [](double w) { return Number(w / (2 * kPi), "%.2f"); };
  if (w.spring > maxSpring)
    wheel["spring"].Fail("expected at most " + Number(maxSpring) + " for a body of " + Number(bodyMass) +
                         " kg: a quarter of it on this wheel springs at " + hz(omega) + " Hz, and the " +
                         Number(kStep, "%.2f") + " s physics step integrates up to " + hz(kMaxSpringStep / kStep) +
                         " Hz");
  const double maxDamper = share * kMaxDamperStep / kStep;
  if (w.damper > maxDamper) {
    const double ratio = w.damper / (2 * std::sqrt(w.spring * share));
    const double maxRatio = maxDamper / (2 * std::sqrt(w.spring * share));
    wheel["damper"].Fail("expected at most " + Number(maxDamper) + " for a body of " + Number(bodyMass) +
                         " kg: with a quarter of it on this wheel the damping ratio is " + Number(ratio, "%.2f") +
                         ", and the " + Number(kStep, "%.2f") + " s physics step damps up to " +
                         Number(maxRatio, "%.2f") + " at this spring");
  }
}

Vector3 Vec3(const ContentNode& n, float min, float max) {
  const std::vector<ContentNode> e = n.Elements(3, 3);
  if (e.size() != 3) return {};
  return {e[0].Float(min, max), e[1].Float(min, max), e[2].Float(min, max)};
}

bool Inside(Vector3 p, Vector3 size) {
  return p.x >= -size.x / 2 && p.x <= size.x / 2 && p.y >= -size.y / 2 && p.y <= size.y / 2 &&
         p.z >= -size.z / 2 && p.z <= size.z / 2;
}

void ReadBody(const ContentNode& n, VehicleTemplate::Body& b) {
  b.size = Vec3(n["size"], 0.3f, 30.0f);
  b.mass = n["mass"].Float(50.0f, 100000.0f);
  b.centerOfMass = Vec3(n["centerOfMass"], -15.0f, 15.0f);
  if (n["centerOfMass"].exists() && !Inside(b.centerOfMass, b.size))
    n["centerOfMass"].Fail("expected a point inside the body's size");
}

void ReadWheels(const ContentNode& n, float bodyMass, std::array<VehicleTemplate::Wheel, 4>& wheels) {
  const std::vector<ContentNode> e = n.Elements(4, 4);
  if (e.size() != 4) return;
  bool steers = false, drives = false;
  for (std::size_t i = 0; i < 4; ++i) {
    VehicleTemplate::Wheel& w = wheels[i];
    w.position = Vec3(e[i]["position"], -15.0f, 15.0f);
    w.radius = e[i]["radius"].Float(0.1f, 3.0f);
    w.suspensionDistance = e[i]["suspensionDistance"].Float(0.01f, 2.0f);
    w.spring = e[i]["spring"].Float(100.0f, 10000000.0f);
    w.damper = e[i]["damper"].Float(0.0f, 1000000.0f);
    w.steer = e[i]["steer"].Bool();
    w.drive = e[i]["drive"].Bool();
    CheckSuspension(e[i], w, bodyMass);
    steers |= w.steer;
    drives |= w.drive;
  }
  // Front left, front right, rear left, rear right: the order the car's code relies on.
  if (wheels[0].position.x >= wheels[1].position.x || wheels[2].position.x >= wheels[3].position.x)
    n.Fail("expected the left wheel of each axle left of the right one (order: front left, front right, rear left, rear right)");
  if (wheels[0].position.z <= wheels[2].position.z || wheels[1].position.z <= wheels[3].position.z)
    n.Fail("expected the front wheels ahead of the rear ones (order: front left, front right, rear left, rear right)");
  if (!steers) n.Fail("expected at least one wheel with \"steer\": true");
  if (!drives) n.Fail("expected at least one wheel with \"drive\": true");
}

void ReadDrive(const ContentNode& n, VehicleTemplate::Drive& d) {
  d.torqueCurve.clear();
  float last = -1;
  for (const ContentNode& k : n["torqueCurve"].Elements(1, 32)) {
    const std::vector<ContentNode> pair = k.Elements(2, 2);
    if (pair.size() != 2) continue;
    VehicleTemplate::TorqueKey key{pair[0].Float(0.0f, 1.0f), pair[1].Float(0.0f, 2.0f)};
    if (pair[0].exists() && key.speed <= last) pair[0].Fail("expected speeds in ascending order");
    last = key.speed;
    d.torqueCurve.push_back(key);
  }
  d.gears.clear();
  float previous = 1e9f;
  for (const ContentNode& g : n["gears"].Elements(1, 12)) {
    const float ratio = g.Float(0.1f, 30.0f);
    if (g.exists() && ratio >= previous) g.Fail("expected gear ratios that fall from first gear to the top one");
    previous = ratio;
    d.gears.push_back(ratio);
  }
  d.brakeTorque = n["brakeTorque"].Float(1.0f, 1000000.0f);
  const std::vector<ContentNode> lock = n["steerLock"].Elements(2, 2);
  if (lock.size() == 2) {
    d.steerLockMin = lock[0].Float(1.0f, 60.0f);
    d.steerLockMax = lock[1].Float(1.0f, 60.0f);
    if (d.steerLockMin > d.steerLockMax) n["steerLock"].Fail("expected [smallest, largest] degrees");
  }
  d.maxSpeedKmh = n["maxSpeed"].Float(10.0f, 1000.0f);
  const std::vector<ContentNode> rpm = n["rpm"].Elements(2, 2);
  if (rpm.size() == 2) {
    d.idleRPM = rpm[0].Float(100.0f, 30000.0f);
    d.maxRPM = rpm[1].Float(100.0f, 30000.0f);
    if (d.idleRPM >= d.maxRPM) n["rpm"].Fail("expected [idle, maximum] with idle below maximum");
  }
}

void ReadBoost(const ContentNode& n, VehicleTemplate::Boost& b) {
  b.acceleration = n["acceleration"].Float(0.0f, 100.0f);
  b.seconds = n["seconds"].Float(0.0f, 600.0f);
  b.topSpeedGain = n["topSpeedGain"].Float(0.0f, 2.0f);
}

}  // namespace

void ReadVehicles(const ContentNode& node, std::vector<VehicleTemplate>& out) {
  int expected = 1;
  for (const ContentNode& v : node.Elements(1, 1000)) {
    VehicleTemplate t;
    t.car = v["car"].Int(1, 1000);
    if (v["car"].exists() && t.car != expected)
      v["car"].Fail("expected " + std::to_string(expected) + " (one template per profile car, in car order)");
    ++expected;
    t.name = v["name"].String(128);
    ReadBody(v["body"], t.body);
    // The suspension is judged against the mass only when the mass itself was valid.
    const nlohmann::json* mass = v["body"].Find("mass").raw();
    const bool massRead = mass && mass->is_number() && static_cast<float>(mass->get<double>()) == t.body.mass;
    ReadWheels(v["wheels"], massRead ? t.body.mass : 0.0f, t.wheels);
    ReadDrive(v["drive"], t.drive);
    ReadBoost(v["boost"], t.boost);
    if (const ContentNode h = v.Optional("handling"); h.exists()) {
      // Each multiplier may be left out (1).
      if (const ContentNode g = h.Optional("grip"); g.exists()) t.handling.grip = g.Float(0.2f, 3.0f);
      if (const ContentNode r = h.Optional("rollStiffness"); r.exists()) t.handling.rollStiffness = r.Float(0.0f, 5.0f);
      if (const ContentNode s = h.Optional("steerHelp"); s.exists()) t.handling.steerHelp = s.Float(0.0f, 5.0f);
    }
    if (const ContentNode tr = v.Optional("trailer"); tr.exists()) {
      VehicleTemplate::Trailer trailer;
      trailer.size = Vec3(tr["size"], 0.3f, 30.0f);
      trailer.mass = tr["mass"].Float(10.0f, 100000.0f);
      trailer.hitch = Vec3(tr["hitch"], -15.0f, 15.0f);
      trailer.length = tr["length"].Float(0.5f, 30.0f);
      trailer.wheelRadius = tr["wheelRadius"].Float(0.1f, 3.0f);
      t.trailer = trailer;
    }
    if (const ContentNode bed = v.Optional("cargoBed"); bed.exists()) {
      VehicleTemplate::CargoBed b;
      b.center = Vec3(bed["center"], -15.0f, 15.0f);
      b.size = Vec3(bed["size"], 0.1f, 30.0f);
      t.cargoBed = b;
    }
    out.push_back(std::move(t));
  }
}

}  // namespace vg
