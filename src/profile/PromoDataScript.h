// One authored promotion of the default promotion list; its values are set in the scene.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace vg {

class PromoDataScript : public Component {
 public:
  std::int32_t Id = 0;
  std::string gameLink;
  bool isPromoClicked = false;
};

}  // namespace vg
