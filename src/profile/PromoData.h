// The scene-authored default promotion list, in authored order.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/PromoDataScript.h"

namespace vg {

class PromoData : public Component {
 public:
  std::vector<Ref<PromoDataScript>> PromoListList;
};

}  // namespace vg
