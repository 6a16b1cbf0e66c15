// Garage screen: the controller the content names, its buttons, price texts and stat bars,
// the car display objects of the showroom with their pictures, the car's name and the
// balances. The car and its name stand on the left, the stats and purchases on the right,
// Start in the bottom-right corner where the main menu has Play.
#include "scenes/ui/GarageScreenBuilder.h"

#include <string>
#include <vector>

#include "menus/BalanceDisplay.h"
#include "menus/CarDisplayAnimation.h"
#include "menus/GarageCarName.h"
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

// Where the car on show is drawn, and the rows of the right-hand column (top-centre anchor).
constexpr Rect kPicture{-600, 150, 560, 290};
constexpr float kRight = 40, kRowTop = 104, kRowPitch = 66;

// One car object per number, parked hidden in the showroom; the garage shows one at a time.
// Each carries its picture ("garage_car_N"), so the picture shows while the car is on show.
std::vector<Ref<GameObject>> BuildCars(Engine& engine, GameObject& showroom, std::size_t count) {
  std::vector<Ref<GameObject>> cars;
  for (std::size_t n = 1; n <= count; ++n) {
    GameObject& car = engine.CreateObject("Car" + std::to_string(n), &showroom);
    car.SetPosition(VehicleMenuManager::parkPosition);
    car.AddComponent<Renderer>().material = "Car" + std::to_string(n);
    Place(car.AddComponent<Image>("garage_car_" + std::to_string(n)), 0.5f, 0, kPicture);
    car.AddComponent<CarDisplayAnimation>().setEnabled(false);
    car.SetActive(false);
    cars.emplace_back(car);
  }
  return cars;
}

// A stat bar in row `row` of the right-hand column: its label, the preview image (index 0)
// and the current-value image (index 1) drawn over the preview.
std::vector<Ref<Image>> BuildBar(Engine& engine, GameObject& screen, const std::string& stat, int row) {
  GameObject& bar = MakePanel(engine, screen, stat + "Bar");
  const float y = kRowTop + static_cast<float>(row) * kRowPitch;
  Place(MakeText(engine, bar, "Label", stat), 0.5f, 0, {kRight, y, 200, 54});
  Image& preview = MakeImage(engine, bar, "Preview", "bar_preview");
  Place(preview, 0.5f, 0, {kRight + 210, y + 12, 350, 30});
  Image& current = engine.CreateObject("Current", &bar).AddComponent<Image>("bar_current");
  PlaceOver(current, preview);
  return {Ref<Image>(preview), Ref<Image>(current)};
}

// The car's name over its picture and its upgrades under it, following the selected car.
void BuildCarName(UISceneContext& ctx, GameObject& screen) {
  Text& name = MakeText(ctx.engine, screen, "CarName", "");
  Place(name, 0.5f, 0, {kPicture.x, 92, kPicture.width, 56});
  GarageCarName& caption = name.gameObject().AddComponent<GarageCarName>();
  for (const VehicleTemplate& car : ctx.content.vehicles) caption.names.push_back(car.name);
  caption.name = name;
  Text& upgrades = MakeText(ctx.engine, screen, "CarUpgrades", "");
  Place(upgrades, 0.5f, 0, {kPicture.x + 160, kPicture.y + kPicture.height + 8, kPicture.width - 320, 44});
  upgrades.caption = true;
  caption.upgrades = upgrades;
}

// Gold and cash in the top-right corner, as on the main menu.
void BuildBalances(Engine& engine, GameObject& screen) {
  Text& gold = MakeText(engine, screen, "GoldText", "0");
  Text& cash = MakeText(engine, screen, "CashText", "0");
  Place(gold, 1, 0, {-372, 12, 168, 72});
  Place(cash, 1, 0, {-192, 12, 168, 72});
  Caption(engine, gold, "Gold", CaptionSide::Above);
  Caption(engine, cash, "Cash", CaptionSide::Above);
  BalanceDisplay& balances = gold.gameObject().AddComponent<BalanceDisplay>();
  balances.gold = gold;
  balances.cash = cash;
}

// Previous and next under the picture, with the lock note between them.
void BuildBrowsing(Button& previous, Button& next, GameObject& lock) {
  const float y = kPicture.y + kPicture.height + 4;
  Place(previous, 0.5f, 0, {kPicture.x, y, 150, 56});
  Place(next, 0.5f, 0, {kPicture.x + kPicture.width - 150, y, 150, 56});
  Place(*lock.GetComponent<Text>(), 0.5f, 0, {kPicture.x + 160, y, kPicture.width - 320, 56});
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

  BuildCarName(ctx, screen);
  Button& previous =
      MakeButton(e, screen, "PreviousButton", "Previous", OnGarage(garage, &VehicleMenuManager::loadPreviousCar));
  Button& next = MakeButton(e, screen, "NextButton", "Next", OnGarage(garage, &VehicleMenuManager::loadNextCar));
  garage.carLock = MakeText(e, screen, "CarLock", "Locked").gameObject();
  BuildBrowsing(previous, next, *garage.carLock);

  garage.SpeedBars = BuildBar(e, screen, "Speed", 0);
  garage.AccBars = BuildBar(e, screen, "Acceleration", 1);
  garage.CtrlBars = BuildBar(e, screen, "Control", 2);
  garage.N2oBars = BuildBar(e, screen, "N2O", 3);

  // One of the three purchase objects shows, in one place under the stats.
  const Rect purchase{kRight, kRowTop + 4 * kRowPitch + 10, 290, 84};
  Button& buy = MakeButton(e, screen, "BuyButton", "Buy", OnMenu(ctx.menu, &MainMenuManager::openCarUnlockPopup));
  Place(buy, 0.5f, 0, purchase);
  garage.BuyButton = buy.gameObject();
  garage.BuyPrice = MakeText(e, buy.gameObject(), "BuyPrice", "0");
  Caption(e, *garage.BuyPrice, "gold", CaptionSide::Right);
  Button& up =
      MakeButton(e, screen, "UpgradeButton", "Upgrade", OnMenu(ctx.menu, &MainMenuManager::openCarUpGradePopup));
  Place(up, 0.5f, 0, purchase);
  garage.UpgradeButton = up.gameObject();
  garage.UpgradePrice = MakeText(e, up.gameObject(), "UpgradePrice", "0");
  Caption(e, *garage.UpgradePrice, "cash", CaptionSide::Right);
  Button& full = MakeButton(e, screen, "FullyUpgradedButton", "Fully upgraded");
  Place(full, 0.5f, 0, purchase);
  full.interactable = false;  // a marker: nothing more to buy
  garage.FullyUpgradedButton = full.gameObject();

  Place(MakeButton(e, screen, "WatchVideoButton", "Free gold", OnGarage(garage, &VehicleMenuManager::ShowRewardedAdd)),
        0.5f, 0, {purchase.x + purchase.width + 20, purchase.y, 250, purchase.height});
  Place(MakeButton(e, screen, "StartButton", "Start", OnMenu(ctx.menu, &MainMenuManager::openGameModesMenu)), 1, 1,
        {-344, -136, 320, 112});
  BuildBalances(e, screen);
}

void BuildOffRoadGarage(UISceneContext& ctx, GameObject& screen, GameObject& showroom) {
  Engine& e = ctx.engine;
  auto& garage = screen.AddComponent<VehicleMenuManagerOffRoad>();
  garage.menuManger = ctx.menu;
  // The browse range follows the car objects: one per authored car.
  garage.GarageCars = BuildCars(e, showroom, ctx.content.profile.CarsList.size());

  BuildCarName(ctx, screen);
  Button& previous = MakeButton(e, screen, "PreviousButton", "Previous",
                                OnGarage(garage, &VehicleMenuManagerOffRoad::loadPreviousCar));
  Button& next = MakeButton(e, screen, "NextButton", "Next", OnGarage(garage, &VehicleMenuManagerOffRoad::loadNextCar));
  garage.carLock = MakeText(e, screen, "CarLock", "Locked").gameObject();
  BuildBrowsing(previous, next, *garage.carLock);
  const Rect purchase{kRight, kRowTop, 290, 84};
  Button& buy = MakeButton(e, screen, "BuyButton", "Buy", OnMenu(ctx.menu, &MainMenuManager::openCarUnlockPopup));
  Place(buy, 0.5f, 0, purchase);
  garage.BuyButton = buy.gameObject();
  garage.BuyPrice = MakeText(e, buy.gameObject(), "BuyPrice", "0");
  Caption(e, *garage.BuyPrice, "gold", CaptionSide::Right);
  Place(MakeButton(e, screen, "WatchVideoButton", "Free gold",
                   OnGarage(garage, &VehicleMenuManagerOffRoad::ShowRewardedAdd)),
        0.5f, 0, {purchase.x + purchase.width + 20, purchase.y, 250, purchase.height});
  Place(MakeButton(e, screen, "StartButton", "Start", OnMenu(ctx.menu, &MainMenuManager::openGameModesMenu)), 1, 1,
        {-344, -136, 320, 112});
  BuildBalances(e, screen);
}

}  // namespace

GameObject& BuildGarageScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "Garage", "Garage");
  // Narrower than other titles: the balances stand in the top-right corner.
  Place(*screen.Find("Title")->GetComponent<Text>(), 0.5f, 0, {-200, 24, 400, 56});
  PlaceBackButton(
      MakeButton(ctx.engine, screen, "GarageBackButton", "Back", OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu)));
  // The cars stand at world positions (the garage drives them there), on the garage screen so
  // their pictures show with it and under its popups; the screen stays at the origin.
  GameObject& showroom = ctx.engine.CreateObject("Showroom", &screen);
  if (ctx.content.garage.variant == "offroad")
    BuildOffRoadGarage(ctx, screen, showroom);
  else
    BuildMainGarage(ctx, screen, showroom);
  return screen;
}

}  // namespace vg
