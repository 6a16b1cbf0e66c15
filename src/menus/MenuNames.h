// The menu scene's main screens; a value is the index into the menu controller's menusList.
#pragma once

#include <cstdint>

namespace vg {

enum class MenuNames : std::int32_t {
  MAIN_MENU = 0,
  MODE_SELCT_MENU = 1,
  ENVIORNMENT_SELECTION = 2,
  VEHICLE_MENU = 3,
};

inline constexpr int kMenuCount = 4;

const char* ToString(MenuNames menu);

}  // namespace vg
