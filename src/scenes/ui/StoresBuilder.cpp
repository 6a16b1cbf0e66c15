// The stores and the authored defaults they build a new save from.
#include "scenes/ui/StoresBuilder.h"

#include <string>

#include "profile/CarUpgrade.h"
#include "profile/DataContainerCar.h"
#include "profile/PlayerData.h"
#include "profile/BestRunsStore.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerEnvironmentDefaultData.h"
#include "profile/PromoData.h"
#include "profile/PromoDataController.h"
#include "profile/PromoDataScript.h"

namespace vg {
namespace {

// Copies the authored profile and promotions field by field into components on child objects, and
// gives them to the store components as defaults. BuildStores is the entry point: it removes an
// earlier root, makes a new persistent one, has one helper per kind of content fill a holder under
// it, and then adds the stores that refer to those holders. Both lists keep the order of the
// content, since entries are appended as they are read.
GameObject& BuildProfileDefaults(Engine& engine, GameObject& stores, const ProfileContent& profile) {
  GameObject& holder = engine.CreateObject("ProfileDefaults", &stores);
  PlayerData& data = holder.AddComponent<PlayerData>();
  data.PlayerGold = profile.PlayerGold;
  data.PlayerCash = profile.PlayerCash;
  for (const CarContent& c : profile.CarsList) {
    // The ID goes into the object's name, so ID 3 gives "Car3"; the position in `CarsList` comes
    // from the content's order, not from the ID.
    auto& car = engine.CreateObject("Car" + std::to_string(c.ID), &holder).AddComponent<DataContainerCar>();
    car.ID = c.ID;
    car.UnlockPrice = c.UnlockPrice;
    car.UpgradePrice = c.UpgradePrice;
    car.UpgradeLevel = c.UpgradeLevel;
    SetStats(car, StatsOf(c));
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

// With no promotions the holder is still made, with an empty list, so the promotion store gets its
// reference either way.
GameObject& BuildPromoDefaults(Engine& engine, GameObject& stores, const std::vector<PromotionContent>& promos) {
  GameObject& holder = engine.CreateObject("PromoDefaults", &stores);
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

GameObject& BuildStores(Engine& engine, const GameContent& content) {
  // The stores keep their root alive across loads (a level reads the profile), so the
  // previous load's stores are still here: they would only linger unused.
  for (GameObject* root : engine.roots())
    if (root->name == kStoresObjectName) engine.Destroy(*root);
  // The root must carry this exact name, because the loop above finds it by name on the next load.
  GameObject& stores = engine.CreateObject(kStoresObjectName);
  engine.DontDestroyOnLoad(stores);
  // Creation order is the order of their Awake: the stores load before any screen reads them.
  GameObject& profileDefaults = BuildProfileDefaults(engine, stores, content.profile);
  GameObject& promoDefaults = BuildPromoDefaults(engine, stores, content.promotions);
  engine.CreateObject("PlayerDataController", &stores).AddComponent<PlayerDataController>().defaultPlayerDataObject =
      profileDefaults;
  engine.CreateObject("PromoDataController", &stores).AddComponent<PromoDataController>().defaultPlayerDataObject =
      promoDefaults;
  // This store takes no authored defaults, so no holder is assigned to it.
  engine.CreateObject("BestRunsStore", &stores).AddComponent<BestRunsStore>();
  return stores;
}

}  // namespace vg
