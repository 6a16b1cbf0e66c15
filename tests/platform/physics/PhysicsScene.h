// A small physics test world: an engine with the physics module installed, builders for
// common objects, and a component that records what physics tells its object.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vg::test {

// Records physics callbacks as "enter OTHER", "stay OTHER", "exit OTHER", "hit OTHER".
class PhysicsProbe : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  std::function<void(PhysicsProbe&, Collider&)> onEnter;  // runs inside OnTriggerEnter
  std::vector<std::string>* sink = nullptr;               // a copy of every event, when set

  void OnTriggerEnter(Collider& other) override {
    Add("enter " + other.gameObject().name);
    // Runs after the event is recorded, so a handler already finds its own "enter" entry at the
    // back of events.
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay(Collider& other) override { Add("stay " + other.gameObject().name); }
  void OnTriggerExit(Collider& other) override { Add("exit " + other.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    // A collision may carry no game object; it is then logged as "hit ?" instead of dereferencing
    // null.
    Add("hit " + (c.gameObject ? c.gameObject->name : std::string("?")));
    collisions.push_back(c);
  }
  void Add(std::string e) {
    // The copy for the sink must come first, since the next line moves the string out. Probes that
    // share one sink leave their events there in the order they happened across objects.
    if (sink) sink->push_back(e);
    events.push_back(std::move(e));
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind searching from position 0 can only match at the start, so this is a prefix test:
    // "enter " counts every entry, and "enter Box" also counts "enter Box2".
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

struct PhysicsScene {
  explicit PhysicsScene(std::uint32_t seed = 1) : engine(Settings(seed)), physics(engine.AddModule<PhysicsModule>(engine)) {}
  static EngineSettings Settings(std::uint32_t seed) {
    EngineSettings s;
    s.seed = seed;
    return s;
  }

  GameObject& StaticBox(std::string name, Vector3 position, Vector3 size, std::string tag = "Untagged") {
    GameObject& o = engine.CreateObject(std::move(name));
    o.tag = std::move(tag);
    o.SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }
  GameObject& Trigger(std::string name, Vector3 position, Vector3 size) {
    GameObject& o = StaticBox(std::move(name), position, size);
    // StaticBox has just added the collider, so the lookup finds one. The flag is set before any
    // further step runs.
    o.GetComponent<BoxCollider>()->isTrigger = true;
    return o;
  }
  Rigidbody& DynamicBox(std::string name, Vector3 position, Vector3 size = Vector3::one(), float mass = 1) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }
  Rigidbody& DynamicSphere(std::string name, Vector3 position, float radius = 0.5f, float mass = 1) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.SetPosition(position);
    o.AddComponent<SphereCollider>().radius = radius;
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }
  // Each frame advances 0.02 s, so Steps(50) covers one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }

  // Must stay declared before physics: members are initialised in declaration order, and physics
  // is bound to the module that the constructor adds to this engine.
  Engine engine;
  PhysicsModule& physics;
};

}  // namespace vg::test
