// Static state shared between the menu scene and the level scenes: the chosen level and
// mode, how the last run ended, the environment scene names and the store page. None of
// it is saved; it lives for the whole process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/StaticState.h"
#include "profile/SceneNames.h"

namespace vg {

class MConstants : public Component {
 public:
  enum class GAME_MODES : std::int32_t { FREE = 0, LEVEL = 1 };
  enum class GOODS_TYPES : std::int32_t { GAS_GOODS = 0, FUEL_GOODS = 1, MILK_GOODS = 2, BEVERAGES_GOODS = 3 };

  static constexpr const char* kDefaultStorePage =
      "https://play.google.com/store/apps/details?id=com.korvanta.vertigrade";

  static inline std::int32_t CurrentLevelNumber = 6;
  static inline GAME_MODES CurrentGameMode = GAME_MODES::LEVEL;
  static inline bool isGameOver = false;
  static inline bool isPlayerWin = false;
  static inline bool isTimeOver = false;
  static inline bool isGameStarted = false;
  static inline bool isPassengerPicked = false;
  static inline bool isPassengerMissed = false;
  // A lap race ended in a place behind the first: the results name that, not a crash.
  static inline bool isRaceLost = false;
  static inline std::string Env_1 = kLevelSceneName;
  static inline std::string Env_2 = kLevelSceneName;
  static inline std::string Env_3 = kLevelSceneName;
  // The game's store page; a setting from the content, applied once at start-up.
  static inline std::string RATE_US = kDefaultStorePage;

  // Applies the store page from the content; called by the host before the first scene.
  static void UseStorePage(std::string url);

  // Static state lives for the process; tests start from the process-start values.
  static void ResetStaticStateForTests();
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
};

}  // namespace vg
