// The load of the player's truck: one goods set per goods type, all hidden until shown. A
// cargo level shows its type's set from the start; a pickup level only once the pickup is
// done (PickPassengers calls ShowGoods).
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class GoodsBehaviourController : public Component {
 public:
  // Indexed by GOODS_TYPES: gas, fuel, milk, beverages.
  std::vector<Ref<GameObject>> GoodsItemList;

  void Start() override;
  // Shows the current level's goods set; a type without a set is skipped with a warning.
  void ShowGoods();
};

}  // namespace vg
