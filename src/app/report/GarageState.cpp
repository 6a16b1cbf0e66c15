// Garage state report.
#include "app/report/GarageState.h"

#include <string>
#include <vector>

#include "menus/CarDisplayAnimation.h"
#include "menus/MainMenuManager.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"

namespace vg {
namespace {

// Reports the state of whichever garage controller sits on the vehicle screen. GarageState finds
// that screen in the menu manager's list and tries the main controller first, then the off-road
// one; the one found decides which keys appear, and "variant" names it. The car and bar lists go
// through helpers that write null for an empty reference, so an entry keeps the position it has in
// the controller's list. The section is null when the manager, the screen or both controllers are
// missing.
nlohmann::json Cars(const std::vector<Ref<GameObject>>& cars) {
  nlohmann::json out = nlohmann::json::array();
  for (const Ref<GameObject>& car : cars) {
    if (!car) {
      out.push_back(nullptr);
      continue;
    }
    const Vector3 p = car->position();
    // The animation flag is true only when the component exists and is enabled. It says nothing
    // about whether the car is shown, which is reported separately.
    const auto* animation = car->GetComponent<CarDisplayAnimation>();
    out.push_back({{"name", car->name},
                   {"shown", car->activeInHierarchy()},
                   {"position", {p.x, p.y, p.z}},
                   {"animation", animation != nullptr && animation->enabled()}});
  }
  return out;
}

nlohmann::json Bars(const std::vector<Ref<Image>>& bars) {
  nlohmann::json out = nlohmann::json::array();
  // A default json value is null, which keeps a missing image distinct from a bar whose fill is 0.
  for (const Ref<Image>& image : bars) out.push_back(image ? nlohmann::json(image->fillAmount) : nlohmann::json());
  return out;
}

}  // namespace

nlohmann::json GarageState() {
  if (!MainMenuManager::Instance) return nullptr;
  // The menu's enum value is its index in menusList, so reordering either one breaks this lookup.
  const auto slot = static_cast<std::size_t>(MenuNames::VEHICLE_MENU);
  const auto& screens = MainMenuManager::Instance->menusList;
  // The size test must come first, since indexing past the end of the list is undefined.
  if (slot >= screens.size() || !screens[slot]) return nullptr;
  const GameObject& screen = *screens[slot];
  if (const auto* g = screen.GetComponent<VehicleMenuManager>()) {
    return {{"variant", "main"},
            {"currentCar", g->currentCar},
            {"previousCar", g->previousCar},
            {"move", g->move},
            {"isMoveAble", g->isMoveAble},
            {"cars", Cars(g->GarageCars)},
            {"bars",
             {{"Speed", Bars(g->SpeedBars)},
              {"Acceleration", Bars(g->AccBars)},
              {"Control", Bars(g->CtrlBars)},
              {"N2O", Bars(g->N2oBars)}}}};
  }
  // This variant has no "move", "previous" bars or other stat fills to offer; readers should check
  // "variant" before they look for "bars" or "maxCars".
  if (const auto* g = screen.GetComponent<VehicleMenuManagerOffRoad>()) {
    return {{"variant", "offroad"},
            {"currentCar", g->currentCar},
            {"previousCar", g->previousCar},
            {"maxCars", g->maxCars},
            {"isMoveAble", g->isMoveAble},
            {"cars", Cars(g->GarageCars)}};
  }
  return nullptr;
}

}  // namespace vg
