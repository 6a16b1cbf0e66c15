// Persistent services and the authored defaults the stores build a new save from.
#include "menus/scene/ServicesBuilder.h"

#include <string>

#include "profile/DataContainerCar.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerEnvironmentDefaultData.h"
#include "profile/PromoData.h"
#include "profile/PromoDataController.h"
#include "profile/PromoDataScript.h"
#include "services/AdServicesSetup.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {

GameObject& BuildProfileDefaults(Engine& engine, GameObject& services, const ProfileContent& profile) {
  GameObject& holder = engine.CreateObject("ProfileDefaults", &services);
  PlayerData& data = holder.AddComponent<PlayerData>();
  data.PlayerGold = profile.PlayerGold;
  data.PlayerCash = profile.PlayerCash;
  for (const CarContent& c : profile.CarsList) {
    auto& car = engine.CreateObject("Car" + std::to_string(c.ID), &holder).AddComponent<DataContainerCar>();
    car.ID = c.ID;
    car.UnlockPrice = c.UnlockPrice;
    car.UpgradePrice = c.UpgradePrice;
    car.UpgradeLevel = c.UpgradeLevel;
    car.Speed = c.Speed;
    car.Acceleration = c.Acceleration;
    car.Control = c.Control;
    car.N2O = c.N2O;
    car.isLocked = c.isLocked;
    car.isFullyUpgraded = c.isFullyUpgraded;
    data.CarsList.push_back(car);
  }
  for (const EnvironmentContent& e : profile.envioronmentList) {
    auto& env = engine.CreateObject("Environment" + std::to_string(e.ID), &holder)
                    .AddComponent<PlayerEnvironmentDefaultData>();
    env.ID = e.ID;
    env.UnlockPrice = e.UnlockPrice;
    env.isLocked = e.isLocked;
    data.envioronmentList.push_back(env);
  }
  return holder;
}

GameObject& BuildPromoDefaults(Engine& engine, GameObject& services, const std::vector<PromotionContent>& promos) {
  GameObject& holder = engine.CreateObject("PromoDefaults", &services);
  PromoData& data = holder.AddComponent<PromoData>();
  for (const PromotionContent& p : promos) {
    auto& promo = engine.CreateObject("Promo" + std::to_string(p.Id), &holder).AddComponent<PromoDataScript>();
    promo.Id = p.Id;
    promo.gameLink = p.gameLink;
    promo.isPromoClicked = p.isPromoClicked;
    data.PromoListList.push_back(promo);
  }
  return holder;
}

}  // namespace

GameObject& EnsureServices(Engine& engine, const GameContent& content, const AnalyticsServices& analytics) {
  GameObject* existing = engine.FindIncludingInactive(kServicesObjectName);
  GameObject& services = existing ? *existing : engine.CreateObject(kServicesObjectName);
  engine.DontDestroyOnLoad(services);

  // The stores belong to the menu scene: every load of it creates them anew, and each new
  // store becomes Instance and reads its file again, so unsaved changes are dropped. The
  // previous stores would only linger unused, so they go.
  if (GameObject* old = services.Find(kStoresObjectName)) engine.Destroy(*old);
  GameObject& stores = engine.CreateObject(kStoresObjectName, &services);
  // Creation order is the order of their Awake: the stores load before any screen reads them.
  GameObject& profileDefaults = BuildProfileDefaults(engine, stores, content.profile);
  GameObject& promoDefaults = BuildPromoDefaults(engine, stores, content.promotions);
  engine.CreateObject("PlayerDataController", &stores).AddComponent<PlayerDataController>().defaultPlayerDataObject =
      profileDefaults;
  engine.CreateObject("PromoDataController", &stores).AddComponent<PromoDataController>().defaultPlayerDataObject =
      promoDefaults;
  if (existing) return services;

  // The analytics adapter and the ad services live for the whole run.
  AnalyticsScript& analyticsScript = engine.CreateObject("AnalyticsScript", &services).AddComponent<AnalyticsScript>();
  analyticsScript.customEvents = analytics.customEvents;
  analyticsScript.eventLog = analytics.eventLog;
  InstallAdServices(engine, services);
  return services;
}

}  // namespace vg
