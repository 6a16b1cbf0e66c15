// State report parts of the game.
#include "app/report/GameState.h"

#include "app/report/EndOfRunState.h"
#include "app/report/GarageState.h"
#include "app/report/LevelState.h"
#include "app/report/MissionState.h"
#include "app/report/OpponentsState.h"
#include "app/report/PhysicsState.h"
#include "app/report/RunFlagsState.h"
#include "app/report/SkidmarkState.h"
#include "app/report/VehicleState.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "profile/BestRunsStore.h"
#include "profile/PlayerDataController.h"

namespace vg {
namespace {

// Builds the game's sections of the state report as JSON and registers them with the host as
// callbacks. Registration reads no game state: a provider looks up its singleton or asks the
// engine when it is called, so the report follows menu and level scenes as they come and go. Where
// the menu, profile or best-runs singleton is missing, its section is null. Several providers hold
// the engine by reference, so it must outlive the host's use of them, while the analytics provider
// shares ownership of its service. The constant limits how many recent events that provider asks
// for.
constexpr std::size_t kLastEvents = 10;

// The JSON library turns a braced list into an object when its items are pairs that start with a
// string, as here; other lists become arrays.
nlohmann::json ToJson(const AnalyticsEvent& e) {
  return {{"service", e.service}, {"name", e.name}, {"parameters", e.parameters}};
}

}  // namespace

// Describes the menu twice over: the manager's own record (screen, popup, history) and what the
// objects in the scene show.
nlohmann::json MenuState() {
  if (!MainMenuManager::Instance) return nullptr;
  const MainMenuManager& m = *MainMenuManager::Instance;
  // Starting from array() keeps an empty history as []; a default-constructed value would stay
  // null until the first push_back.
  nlohmann::json history = nlohmann::json::array();
  for (MenuNames n : m.menusStack) history.push_back(ToString(n));
  // The popup's enum value doubles as its index in subMenusList. The cast to size_t makes a
  // negative value huge, so one comparison rejects both ends of the range, and the lookup gives
  // null instead of reading outside the list. The entry itself can also be empty, hence the null
  // test below.
  const GameObject* popup = static_cast<std::size_t>(m.currentSubMenu) < m.subMenusList.size()
                                ? m.subMenusList[static_cast<std::size_t>(m.currentSubMenu)].get()
                                : nullptr;
  // popupVisible is the manager's flag and popupActive is the state of the popup's object, so a
  // report can show the two disagreeing.
  return {{"screen", ToString(m.currentMenuName)},
          {"popup", ToString(m.currentSubMenu)},
          {"popupVisible", m.isSubMenuVisible},
          {"popupActive", popup != nullptr && popup->activeInHierarchy()},
          {"history", history},
          {"exitDialog", m.exitDialog && m.exitDialog->activeInHierarchy()}};
}

// The keys repeat the field names letter for letter, odd spellings included, so renaming a key
// breaks whatever reads the report by that name. A field added to the saved data does not appear
// until it is listed here.
nlohmann::json ProfileState() {
  if (!PlayerDataController::Instance) return nullptr;
  const PlayerDataSerializeable& p = PlayerDataController::Instance->playerData;
  nlohmann::json cars = nlohmann::json::array();
  for (const PlayerCar& c : p.CarsList)
    cars.push_back({{"ID", c.ID},
                    {"UnlockPrice", c.UnlockPrice},
                    {"UpgradePrice", c.UpgradePrice},
                    {"UpgradeLevel", c.UpgradeLevel},
                    {"Speed", c.Speed},
                    {"Acceleration", c.Acceleration},
                    {"Control", c.Control},
                    {"N2O", c.N2O},
                    {"isLocked", c.isLocked},
                    {"isFullyUpgraded", c.isFullyUpgraded}});
  nlohmann::json environments = nlohmann::json::array();
  for (const PlayerEnvironment& e : p.envioronmentList)
    environments.push_back({{"ID", e.ID}, {"UnlockPrice", e.UnlockPrice}, {"isLocked", e.isLocked}});
  return {{"PlayerGold", p.PlayerGold},
          {"PlayerCash", p.PlayerCash},
          {"Rank", p.Rank},
          {"xpoints", p.xpoints},
          {"CarsList", cars},
          {"envioronmentList", environments},
          {"CurrentSelectedVehicle", p.CurrentSelectedVehicle},
          {"LastUnlockedVehicle", p.LastUnlockedVehicle},
          {"CurrentMode", p.CurrentMode},
          {"CurrentEnvironment", p.CurrentEnvironment},
          {"SelectedControl", p.SelectedControl},
          {"isSoundOn", p.isSoundOn},
          {"isPromoClicked", p.isPromoClicked},
          {"currentSelectLevel", p.currentSelectLevel},
          {"isRateUSDone", p.isRateUSDone},
          {"LastUnlockedLevel", p.LastUnlockedLevel},
          {"BestTime", p.BestTime},
          {"isNotFirstTime", p.isNotFirstTime},
          {"SensivityValue", p.SensivityValue},
          {"isHighQuality", p.isHighQuality}};
}

// Static members exist without a menu or a level, so this section needs no null test and is filled
// in every scene.
nlohmann::json StaticsState() {
  // The run flags come back as a fresh object, and the constants below are added to that copy, so
  // they sit side by side under "MConstants" and the copy that the level section makes is
  // untouched.
  nlohmann::json constants = RunFlagsState();
  constants["Env_1"] = MConstants::Env_1;
  constants["Env_2"] = MConstants::Env_2;
  constants["Env_3"] = MConstants::Env_3;
  constants["RATE_US"] = MConstants::RATE_US;
  return {{"MConstants", constants},
          {"MainMenuManager",
           {{"isGoToGrage", MainMenuManager::isGoToGrage},
            {"isGoToCampaign", MainMenuManager::isGoToCampaign},
            {"isRankUp", MainMenuManager::isRankUp}}},
          {"OutOfCashMenu", {{"isCarBuy", OutOfCashMenu::isCarBuy}}}};
}

// The count is taken from the service's total and not from the list, so it can be larger than the
// number of events shown.
nlohmann::json AnalyticsState(const RecordingAnalyticsService& analytics, std::size_t last) {
  nlohmann::json events = nlohmann::json::array();
  for (const AnalyticsEvent& e : analytics.Last(last)) events.push_back(ToJson(e));
  return {{"count", analytics.total()}, {"last", events}};
}

// Each provider writes its own top-level keys, so their order does not affect the result; a new
// one must pick a key that is not taken, or one section overwrites the other.
void AddGameStateProviders(GameHost& host, Engine& engine, std::shared_ptr<const RecordingAnalyticsService> analytics) {
  host.AddStateProvider([](nlohmann::json& s) { s["menu"] = MenuState(); });
  host.AddStateProvider([](nlohmann::json& s) { s["profile"] = ProfileState(); });
  host.AddStateProvider([](nlohmann::json& s) {
    // Wrapping the count in a json value gives both arms of the conditional a common type; a plain
    // number and nullptr would not compile together.
    s["profileSaves"] = PlayerDataController::Instance ? nlohmann::json(PlayerDataController::Instance->saveCount) : nullptr;
  });
  host.AddStateProvider([](nlohmann::json& s) {
    const BestRunsStore* store = BestRunsStore::Instance.get();
    if (!store) {
      s["bestRuns"] = nullptr;
      return;
    }
    // Made as an object up front so that a store with no runs reports {} and stays distinct from
    // the null of a missing store.
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [key, run] : store->records.levels) levels[key] = {{"time", run.time}, {"stars", run.stars}};
    s["bestRuns"] = {{"ghost", store->records.ghostOn}, {"levels", levels}};
  });
  host.AddStateProvider([](nlohmann::json& s) { s["statics"] = StaticsState(); });
  host.AddStateProvider([](nlohmann::json& s) { s["garage"] = GarageState(); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["level"] = LevelState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["missions"] = MissionState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["opponents"] = OpponentsState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["endOfRun"] = EndOfRunState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["physics"] = PhysicsState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["vehicle"] = VehicleState(engine); });
  host.AddStateProvider([&engine](nlohmann::json& s) { s["skidmarks"] = SkidmarkState(engine); });
  // One provider fills two top-level keys, "device" and "links".
  host.AddStateProvider([&engine](nlohmann::json& s) {
    s["device"] = {{"volume", engine.globalVolume()},
                   {"qualityLevel", engine.quality().GetQualityLevel()},
                   {"controlScheme", ToString(VehicleSettings::Instance().selectedMobileController)}};
    s["links"] = engine.openedUrls();
  });
  // The move hands the caller's share to the lambda, which keeps the service alive for as long as
  // the host keeps the provider. The parameter is empty after this line, so code that needs it
  // must come earlier.
  host.AddStateProvider([analytics = std::move(analytics)](nlohmann::json& s) {
    // Without a service the "analytics" key is left out altogether, where other sections report
    // null.
    if (analytics) s["analytics"] = AnalyticsState(*analytics, kLastEvents);
  });
}

}  // namespace vg
