// The environment's colours for whoever draws the scene: the sky, the ground and the water.
// An absent colour keeps the drawer's default look.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"

namespace vg {

class WorldLook : public Component {
 public:
  std::optional<std::uint32_t> sky, ground, water;  // 0xrrggbb
};

}  // namespace vg
