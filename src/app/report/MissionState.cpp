// Missions section of the state report.
#include "app/report/MissionState.h"

#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/missions/CrateController.h"
#include "level/missions/PassengersSitting.h"
#include "level/missions/PickPassengers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "world/props/Helper.h"
#include "world/props/HoodCameraManager.h"
#include "world/props/LightsController.h"
#include "world/props/NosController.h"
#include "world/props/WaterWheel.h"

namespace vg {
namespace {

// Reports the crates, the pickup zone and the player car's effects of a level run. MissionState
// returns null without a LevelsManager; otherwise it always writes all three parts. Crates gives
// an object even when there are none, Pickup gives null without a zone, and the car part needs a
// spawner that holds a car. CarEffects searches the car's object for each effect's component and
// leaves out the key of one it does not find, except for the wheel list, which is then empty.
nlohmann::json Vec(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// An active object with no particle system of its own counts as playing; one that has a system
// counts only while that system plays.
bool Playing(const Ref<GameObject>& o) {
  if (!o || !o->activeInHierarchy()) return false;
  const ParticleSystem* p = o->GetComponent<ParticleSystem>();
  return !p || p->isPlaying();
}

bool Shown(const Ref<Renderer>& r) { return r && r->isActiveAndEnabled(); }

nlohmann::json Crates(Engine& engine) {
  nlohmann::json list = nlohmann::json::array();
  int fallen = 0;
  nlohmann::json lowest = nullptr;  // the lowest crate's height, metres
  for (const CrateController* c : engine.FindObjectsOfType<CrateController>()) {
    // Adds the result of the comparison, 0 or 1, so this counts crates and not crashes: a crate
    // with three crashes adds one.
    fallen += c->crashes() > 0;
    const float y = c->gameObject().position().y;
    // The null test must come first, because reading a float from a null json value throws.
    // Heights of 2.0, 0.5 and 1.2 leave 0.5; no crates leave null.
    if (lowest.is_null() || y < lowest.get<float>()) lowest = y;
    list.push_back({{"path", c->gameObject().Path()}, {"position", Vec(c->gameObject().position())}, {"crashes", c->crashes()}});
  }
  // `fallen`: crates whose touch of ground or water counted against the run.
  return {{"count", list.size()}, {"fallen", fallen}, {"lowest", lowest}, {"list", list}};
}

nlohmann::json Pickup(Engine& engine) {
  const PickPassengers* zone = engine.FindObjectOfType<PickPassengers>();
  if (!zone) return nullptr;
  nlohmann::json figures = nlohmann::json::array();
  for (const Ref<PassengersSitting>& p : zone->passenger) {
    // Empty entries are dropped, so a figure's place in the report can differ from its place in
    // the zone's list; the path identifies it.
    if (!p) continue;
    figures.push_back({{"path", p->gameObject().Path()},
                       {"walking", p->canISit},
                       {"animation", p->anim ? p->anim->state() : ""},
                       {"waypoint", p->counter},
                       {"position", Vec(p->gameObject().position())}});
  }
  // The inner camera is held as an object whose Camera has to be looked up, while the main camera
  // is held as the component itself.
  const Camera* inner = zone->innerCam ? zone->innerCam->GetComponent<Camera>() : nullptr;
  return {{"fill", zone->fill()},
          {"isReady", zone->isReady},
          {"check", zone->check},
          {"innerCamera", inner && inner->isActiveAndEnabled()},
          {"mainCamera", zone->mainCam && zone->mainCam->isActiveAndEnabled()},
          {"goodsWaiting", zone->GoodsToPick && zone->GoodsToPick->activeInHierarchy()},
          {"figures", figures}};
}

nlohmann::json CarEffects(const CarController& car) {
  const GameObject& o = car.gameObject();
  nlohmann::json s;
  // Nitro is tested first, so it wins when both effects play at once.
  if (const NosController* nos = o.GetComponentInChildren<NosController>(true))
    s["exhaust"] = Playing(nos->nosParticles) ? "nitro" : Playing(nos->defaultParticles) ? "smoke" : "off";
  if (const LightsController* lights = o.GetComponentInChildren<LightsController>(true)) {
    // One lit lamp is enough; empty entries and objects without a Light are passed over.
    bool lit = false;
    for (const Ref<GameObject>& l : lights->Lights)
      if (l)
        if (const Light* light = l->GetComponent<Light>(); light && light->isOn()) lit = true;
    s["brakeLights"] = lit;
  }
  nlohmann::json wheels = nlohmann::json::array();
  for (const WaterWheel* w : o.GetComponentsInChildren<WaterWheel>(true))
    wheels.push_back(Shown(w->WaterWheelMeshRendrer) ? "paddle" : "tyre");  // the tyre is drawn from its collider
  s["wheels"] = wheels;
  if (const HoodCameraManager* hood = o.GetComponentInChildren<HoodCameraManager>(true)) {
    // Looks at the first entity only, and at its own active flag, unlike the activeInHierarchy
    // tests used elsewhere here.
    s["hoodView"] = !hood->hoodCameraEntities.empty() && hood->hoodCameraEntities.front() &&
                    hood->hoodCameraEntities.front()->activeSelf();
    // The body counts as shown as soon as one of its renderers is enabled.
    bool bodyShown = false;
    for (const Ref<Renderer>& r : hood->VehicleMain) bodyShown = bodyShown || (r && r->enabled());
    s["body"] = bodyShown;
  }
  if (const Helper* arrow = o.GetComponentInChildren<Helper>(true)) {
    // Kept apart from the object's active state because the arrow can be active while its mesh is
    // hidden.
    const Renderer* mesh = arrow->gameObject().GetComponentInChildren<Renderer>(true);
    s["arrow"] = {{"active", arrow->gameObject().activeInHierarchy()}, {"shown", mesh && mesh->isActiveAndEnabled()}};
  }
  return s;
}

}  // namespace

nlohmann::json MissionState(Engine& engine) {
  if (!LevelsManager::instance) return nullptr;
  const LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  const CarController* car = spawner ? spawner->car() : nullptr;
  return {{"crates", Crates(engine)}, {"pickup", Pickup(engine)}, {"car", car ? CarEffects(*car) : nlohmann::json(nullptr)}};
}

}  // namespace vg
