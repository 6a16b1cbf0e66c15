// The authored game data as the game loads it from content/ (the built-in copy):
// tests and benchmarks take the cars, environments and promotions from here rather than
// typing them out. The codec fixture profile (profile/CodecCases.h) must equal
// AuthoredProfile(); ContentTest holds them together.
#pragma once

#include <cstdlib>
#include <iostream>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "content/GameContent.h"
#include "profile/PlayerDataSerializeable.h"

namespace vg::test {

inline const GameContent& AuthoredContent() {
  static const GameContent content = [] {
    ContentResult r = LoadContent(DefaultContentJson());
    if (!r.content) {
      std::cerr << "the built-in content does not load: " << r.Message() << "\n";
      std::abort();
    }
    return std::move(*r.content);
  }();
  return content;
}

inline nlohmann::json AuthoredContentJson() { return nlohmann::json::parse(DefaultContentJson()); }

// The profile a first start saves: the authored balances, cars and environments over the
// record's own defaults.
inline PlayerDataSerializeable AuthoredProfile(const ProfileContent& authored = AuthoredContent().profile) {
  PlayerDataSerializeable p;
  p.PlayerGold = authored.PlayerGold;
  p.PlayerCash = authored.PlayerCash;
  for (const CarContent& c : authored.CarsList)
    p.CarsList.push_back({c.ID, c.UnlockPrice, c.UpgradePrice, c.UpgradeLevel, c.Speed, c.Acceleration, c.Control,
                          c.N2O, c.isLocked, c.isFullyUpgraded});
  for (const EnvironmentContent& e : authored.envioronmentList) p.envioronmentList.push_back({e.ID, e.UnlockPrice, e.isLocked});
  return p;
}

}  // namespace vg::test
