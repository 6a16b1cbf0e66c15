// A small world for the advertising tests: an engine over a temporary data directory, the
// stand-in networks ticked by their driver, and on request a profile store, the ad adapter
// and the ad broker. Loads take no time and overlays close after 0.1 s, so Settle() brings
// every network to a steady state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/MainMenuManager.h"
#include "platform/ads/AdNetworkDriver.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/engine/Engine.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace vg::test {

inline StandInAdSettings FastAds() {
  StandInAdSettings s;
  s.loadSeconds = 0;
  s.showSeconds = 0.1;
  return s;
}

struct AdWorld {
  TempDir dir;  // before the engine, which takes its path
  Engine engine;
  std::shared_ptr<StandInAdNetwork> network;

  explicit AdWorld(StandInAdSettings settings = FastAds())
      : engine(EngineSettings{1, dir.path(), 3, nullptr}), network(StandInAdNetwork::Create(settings)) {
    AdNetworkDriver::Install(engine, network);
  }

  PlayerDataController& AddProfile(bool firstTime) {
    PlayerDataController* store = nullptr;
    {
      Engine::ConstructionScope scope(engine);
      GameObject& defaults = engine.CreateObject("DefaultPlayerData");
      defaults.AddComponent<PlayerData>();
      store = &engine.CreateObject("PlayerDataController").AddComponent<PlayerDataController>();
      store->defaultPlayerDataObject = defaults;
    }
    if (!firstTime) {
      store->playerData.isNotFirstTime = true;
      store->Save();
    }
    return *store;
  }
  // A menu controller with one object per screen and per popup.
  MainMenuManager& AddMenu() {
    Engine::ConstructionScope scope(engine);
    GameObject& root = engine.CreateObject("Menu");
    auto& menu = root.AddComponent<MainMenuManager>();
    for (int i = 0; i < 4; ++i) menu.menusList.push_back(engine.CreateObject("Screen" + std::to_string(i), &root));
    for (int i = 0; i < kSubMenuCount; ++i) {
      GameObject& popup = engine.CreateObject("Popup" + std::to_string(i), &root);
      popup.SetActive(false);
      menu.subMenusList.push_back(popup);
    }
    return menu;
  }
  AdmobAds& AddAdapter(bool withSdk = true) {
    auto& adapter = engine.CreateObject("AdmobAds").AddComponent<AdmobAds>();
    if (withSdk) adapter.sdk = network;
    return adapter;
  }
  AdsManager& AddBroker(bool withService = true) {
    auto& broker = engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    if (withService) broker.advertisement = network;
    return broker;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
  }
  // Long enough for an overlay to close and the loads it starts to finish.
  void Settle() { Frames(15); }

  // The lines of `wanted` that the log holds, oldest first.
  std::vector<std::string> Lines(const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const LogEntry& e : engine.log().entries())
      for (const std::string& w : wanted)
        if (e.message == w) out.push_back(w);
    return out;
  }
};

}  // namespace vg::test
