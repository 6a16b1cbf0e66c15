// Which goods set the truck shows, and when.
#include "level/missions/GoodsBehaviourController.h"

#include <cstdint>
#include <string>

#include "level/Level.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"

namespace vg {
namespace {

// Free drive plays no level, so the truck carries nothing there.
const Level* CurrentLevel() {
  // Null covers both free drive and an absent LevelsManager, so callers need a single test.
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL) return nullptr;
  const LevelsManager* levels = LevelsManager::instance.get();
  return levels ? levels->CurrentLevel() : nullptr;
}

}  // namespace

void GoodsBehaviourController::Start() {
  const Level* level = CurrentLevel();
  if (level && !level->isPickUpLevel) ShowGoods();
}

// Only switches a set on and hides no other, so a repeated call on the same level activates the
// same set again.
void GoodsBehaviourController::ShowGoods() {
  const Level* level = CurrentLevel();
  if (!level) return;
  const auto type = static_cast<std::int32_t>(level->goodType);
  // The level's value is used as an index, so the range tests must come before the slot is read.
  // With four sets, type 3 is the last accepted and 4 ends in the warning, as does an empty slot.
  if (type < 0 || static_cast<std::size_t>(type) >= GoodsItemList.size() || !GoodsItemList[static_cast<std::size_t>(type)]) {
    engine().log().Warning("GoodsBehaviourController: no goods set for goods type " + std::to_string(type) + " on " +
                           gameObject().Path());
    return;
  }
  GoodsItemList[static_cast<std::size_t>(type)]->SetActive(true);
}

}  // namespace vg
