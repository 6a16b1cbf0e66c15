// The promotion list the promotion buttons draw from. Belongs to the menu scene.
#pragma once

#include <vector>

#include "menus/AdsList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class PromoController : public Component {
 public:
  static inline Ref<PromoController> instance;

  std::vector<AdsList> adsList;

  void Awake() override { instance = this; }
};

}  // namespace vg
