// Requests a finished level leaves for the next start of the menu scene: open the garage,
// open the level choice, show the rank-up popup. They live here, below the menus and the
// level scene, so that both can reach them; the menu controller names them as its own.
#pragma once

namespace vg {

struct MenuRequests {
  static inline bool isGoToGrage = false;
  static inline bool isGoToCampaign = false;
  static inline bool isRankUp = false;
};

}  // namespace vg
