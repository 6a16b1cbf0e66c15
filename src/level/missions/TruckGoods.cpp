// Goods sets on a truck's bed or trailer.
#include "level/missions/TruckGoods.h"

#include <algorithm>
#include <array>
#include <string>

#include "level/missions/CrateController.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace vg {
namespace {

// Builds the crates a truck can carry. LoadTruckGoods picks the holder and a floor area from the
// vehicle template, adds a rack when the holder is a trailer, then has BuildSet lay out one hidden
// grid of crates per type. The names, the materials and GoodsItemList share one index, the goods
// type, so their order must stay in step.
constexpr std::array<const char*, 4> kSetNames = {"GasGoods", "FuelGoods", "MilkGoods", "BeveragesGoods"};
constexpr std::array<const char*, 4> kMaterials = {"goods_gas", "goods_fuel", "goods_milk", "goods_beverages"};
constexpr float kGap = 0.05f;      // between crates
constexpr float kRackWall = CrateLook::kSize;  // height of the rack's walls above the floor

// One goods set: crates in rows across `floor` (a box's top face, in the holder's space).
GameObject& BuildSet(Engine& e, GameObject& holder, std::size_t type, Vector3 floorCentre, Vector3 floorSize) {
  GameObject& set = e.CreateObject(kSetNames[type], &holder);
  const float step = CrateLook::kSize + kGap;
  // With a step of 0.5 m, a floor 1.2 m wide gives 2 columns and one 1.8 m long gives 3 rows, so a
  // set holds at most six crates. The lower bound of 1 keeps a crate even on a floor smaller than
  // the step.
  const int across = std::clamp(static_cast<int>(floorSize.x / step), 1, 2);
  const int along = std::clamp(static_cast<int>(floorSize.z / step), 1, 3);
  int n = 0;
  for (int row = 0; row < along; ++row)
    for (int col = 0; col < across; ++col) {
      GameObject& crate = e.CreateObject("Crate" + std::to_string(++n), &set);
      // Centres the grid on the floor: two columns sit at -0.25 and +0.25, three rows at -0.5, 0
      // and +0.5, and a single one at 0. The extra 0.01 starts each crate just clear of the floor
      // instead of in contact with it.
      crate.SetLocalPosition(floorCentre + Vector3{(static_cast<float>(col) - (static_cast<float>(across) - 1) / 2) * step,
                                                   CrateLook::kSize / 2 + 0.01f,
                                                   (static_cast<float>(row) - (static_cast<float>(along) - 1) / 2) * step});
      Rigidbody& body = crate.AddComponent<Rigidbody>();
      body.mass = CrateLook::kMass;
      body.angularDrag = 0.2f;
      body.collisionDetectionMode = CollisionDetectionMode::Discrete;  // it rides the truck
      crate.AddComponent<BoxCollider>().size = {CrateLook::kSize, CrateLook::kSize, CrateLook::kSize};
      crate.AddComponent<Renderer>().material = kMaterials[type];
      crate.AddComponent<CrateController>();
    }
  set.SetActive(false);
  return set;
}

// Walls round the trailer's roof, part of the trailer's body, as high as a crate (a bed has
// walls of its own).
void BuildRack(Engine& e, GameObject& holder, Vector3 floor, Vector3 size) {
  GameObject& rack = e.CreateObject("Rack", &holder);
  constexpr float kWall = 0.08f;
  const float y = floor.y + kRackWall / 2;
  const struct {
    const char* name;
    Vector3 centre, size;
  } walls[] = {{"Rack L", {floor.x - (size.x + kWall) / 2, y, floor.z}, {kWall, kRackWall, size.z}},
               {"Rack R", {floor.x + (size.x + kWall) / 2, y, floor.z}, {kWall, kRackWall, size.z}},
               {"Rack F", {floor.x, y, floor.z + (size.z + kWall) / 2}, {size.x + 2 * kWall, kRackWall, kWall}},
               {"Rack B", {floor.x, y, floor.z - (size.z + kWall) / 2}, {size.x + 2 * kWall, kRackWall, kWall}}};
  for (const auto& w : walls) {
    BoxCollider& box = e.CreateObject(w.name, &rack).AddComponent<BoxCollider>();
    // The offset goes into the collider, as the wall objects themselves are not moved.
    box.center = w.centre;
    box.size = w.size;
  }
}

}  // namespace

GoodsBehaviourController* LoadTruckGoods(Engine& engine, CarController& truck) {
  const VehicleTemplate& t = truck.carTemplate;
  GameObject* holder = nullptr;
  Vector3 floorCentre, floorSize;
  if (t.cargoBed) {
    holder = truck.gameObject().Find("CargoBed");
    floorCentre = {0, t.body.size.y / 2 - t.cargoBed->center.y, 0};  // the body's top
    floorSize = t.cargoBed->size;
  } else if (t.trailer) {
    holder = truck.gameObject().Find("Trailer");
    if (holder) {
      floorCentre = {0, t.trailer->size.y / 2, 0};  // the roof
      // The 0.3 m taken off the width leaves 0.15 m each side, enough for the 0.08 m rack wall to
      // stay on the roof.
      floorSize = {t.trailer->size.x - 0.3f, 0, t.trailer->size.z * 0.5f};
      BuildRack(engine, *holder, floorCentre, floorSize);
    }
  }
  // Also reached when the template has a bed or trailer but the truck has no child of that name.
  if (!holder) return nullptr;
  Engine::ConstructionScope scope(engine);
  GameObject& goods = engine.CreateObject("Goods", holder);
  GoodsBehaviourController& controller = goods.AddComponent<GoodsBehaviourController>();
  for (std::size_t type = 0; type < kSetNames.size(); ++type)
    controller.GoodsItemList.push_back(BuildSet(engine, goods, type, floorCentre, floorSize));
  return &controller;
}

}  // namespace vg
