// Garage screen: the controller the content names, its buttons, price texts and stat bars,
// and the car display objects of the showroom.
#include "scenes/ui/GarageScreenBuilder.h"

#include <string>
#include <vector>

#include "menus/CarDisplayAnimation.h"
#include "menus/MainMenuManager.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"
#include "platform/engine/Renderer.h"
#include "platform/ui/Image.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {

constexpr Vector3 kTargetOffset{12.0f, 0.0f, 0.0f};  // where an outgoing car drives, off stage
constexpr float kDriveSpeed = 10.0f;                 // arrives well inside the browse lockout

// A click handler that calls `operation` on a garage controller while it exists.
template <class Garage>
std::function<void()> OnGarage(Garage& garage, void (Garage::*operation)()) {
  return [g = Ref<Garage>(garage), operation] {
    if (g) (g.get()->*operation)();
  };
}

// One car object per number, parked hidden in the showroom; the garage shows one at a time.
std::vector<Ref<GameObject>> BuildCars(Engine& engine, GameObject& showroom, std::size_t count) {
  std::vector<Ref<GameObject>> cars;
  for (std::size_t n = 1; n <= count; ++n) {
    GameObject& car = engine.CreateObject("Car" + std::to_string(n), &showroom);
    car.SetPosition(VehicleMenuManager::parkPosition);
    car.AddComponent<Renderer>().material = "Car" + std::to_string(n);
    car.AddComponent<CarDisplayAnimation>().setEnabled(false);
    car.SetActive(false);
    cars.emplace_back(car);
  }
  return cars;
}

// A stat bar: its label, the preview image (index 0) and the current-value image (index 1)
// drawn over the preview in the cell after the label.
std::vector<Ref<Image>> BuildBar(Engine& engine, GameObject& screen, const std::string& stat) {
  GameObject& bar = MakePanel(engine, screen, stat + "Bar");
  MakeText(engine, bar, "Label", stat);
  Image& preview = MakeImage(engine, bar, "Preview", stat + "Preview");
  Image& current = engine.CreateObject("Current", &bar).AddComponent<Image>(stat + "Current");
  PlaceOver(current, preview);
  return {Ref<Image>(preview), Ref<Image>(current)};
}

void BuildMainGarage(UISceneContext& ctx, GameObject& screen, GameObject& showroom) {
  Engine& e = ctx.engine;
  VehicleMenuManager::MAX_SPEED = ctx.content.garage.MAX_SPEED;
  VehicleMenuManager::MAX_ACC = ctx.content.garage.MAX_ACC;
  VehicleMenuManager::MAX_CTRL = ctx.content.garage.MAX_CTRL;
  VehicleMenuManager::MAX_N2O = ctx.content.garage.MAX_N2O;

  auto& garage = screen.AddComponent<VehicleMenuManager>();
  garage.menuManger = ctx.menu;
  garage.GarageCars = BuildCars(e, showroom, VehicleMenuManager::maxCars);
  GameObject& target = e.CreateObject("Target", &showroom);
  target.SetPosition(VehicleMenuManager::parkPosition + kTargetOffset);
  garage.target = target;
  garage.speed = kDriveSpeed;

  MakeButton(e, screen, "PreviousButton", "Previous", OnGarage(garage, &VehicleMenuManager::loadPreviousCar));
  MakeButton(e, screen, "NextButton", "Next", OnGarage(garage, &VehicleMenuManager::loadNextCar));
  garage.carLock = MakeText(e, screen, "CarLock", "Locked").gameObject();

  Button& buy = MakeButton(e, screen, "BuyButton", "Buy", OnMenu(ctx.menu, &MainMenuManager::openCarUnlockPopup));
  garage.BuyButton = buy.gameObject();
  garage.BuyPrice = MakeText(e, buy.gameObject(), "BuyPrice", "0");
  Button& up =
      MakeButton(e, screen, "UpgradeButton", "Upgrade", OnMenu(ctx.menu, &MainMenuManager::openCarUpGradePopup));
  garage.UpgradeButton = up.gameObject();
  garage.UpgradePrice = MakeText(e, up.gameObject(), "UpgradePrice", "0");
  Button& full = MakeButton(e, screen, "FullyUpgradedButton", "Fully upgraded");
  full.interactable = false;  // a marker: nothing more to buy
  garage.FullyUpgradedButton = full.gameObject();

  garage.SpeedBars = BuildBar(e, screen, "Speed");
  garage.AccBars = BuildBar(e, screen, "Acceleration");
  garage.CtrlBars = BuildBar(e, screen, "Control");
  garage.N2oBars = BuildBar(e, screen, "N2O");

  MakeButton(e, screen, "WatchVideoButton", "Free gold", OnGarage(garage, &VehicleMenuManager::ShowRewardedAdd));
  MakeButton(e, screen, "StartButton", "Start", OnMenu(ctx.menu, &MainMenuManager::openGameModesMenu));
}

void BuildOffRoadGarage(UISceneContext& ctx, GameObject& screen, GameObject& showroom) {
  Engine& e = ctx.engine;
  auto& garage = screen.AddComponent<VehicleMenuManagerOffRoad>();
  garage.menuManger = ctx.menu;
  // The browse range follows the car objects: one per authored car.
  garage.GarageCars = BuildCars(e, showroom, ctx.content.profile.CarsList.size());

  MakeButton(e, screen, "PreviousButton", "Previous",
             OnGarage(garage, &VehicleMenuManagerOffRoad::loadPreviousCar));
  MakeButton(e, screen, "NextButton", "Next", OnGarage(garage, &VehicleMenuManagerOffRoad::loadNextCar));
  garage.carLock = MakeText(e, screen, "CarLock", "Locked").gameObject();
  Button& buy = MakeButton(e, screen, "BuyButton", "Buy", OnMenu(ctx.menu, &MainMenuManager::openCarUnlockPopup));
  garage.BuyButton = buy.gameObject();
  garage.BuyPrice = MakeText(e, buy.gameObject(), "BuyPrice", "0");
  MakeButton(e, screen, "WatchVideoButton", "Free gold",
             OnGarage(garage, &VehicleMenuManagerOffRoad::ShowRewardedAdd));
  MakeButton(e, screen, "StartButton", "Start", OnMenu(ctx.menu, &MainMenuManager::openGameModesMenu));
}

}  // namespace

GameObject& BuildGarageScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "Garage", "Garage");
  PlaceBackButton(
      MakeButton(ctx.engine, screen, "GarageBackButton", "Back", OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu)));
  // The cars stand in the world, not on the canvas.
  GameObject& showroom = ctx.engine.CreateObject("Showroom");
  if (ctx.content.garage.variant == "offroad")
    BuildOffRoadGarage(ctx, screen, showroom);
  else
    BuildMainGarage(ctx, screen, showroom);
  return screen;
}

}  // namespace vg
