// The menu scene's popups; a value is the index into the menu controller's subMenusList.
#pragma once

#include <cstdint>

namespace vg {

enum class SubMenuNames : std::int32_t {
  SETTING_MENU = 0,
  CAR_UNLOCK_POPUP = 1,
  CAR_UPGRADE_POPUP = 2,
  OUT_OF_CASH = 3,
  ENV_UNLOCK_POPUP = 4,
  LOADING = 5,
  CONGRATS_POPUP = 6,
  FREE_GOLD_POPUP = 7,
  LEVEL_UP = 8,
  LEVEL_UNLOCK_POPUP = 9,
  NO_VIDEO_POPUP = 10,
  VIEW_AD = 11,
  PRIVACY_POLICY = 12,
};

inline constexpr int kSubMenuCount = 13;

const char* ToString(SubMenuNames popup);

}  // namespace vg
