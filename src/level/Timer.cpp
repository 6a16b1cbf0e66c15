// Level clock and stars.
#include "level/Timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"

namespace vg {
namespace {
// Two digits at least, with the sign in front as the format "00" writes it.
std::string TwoDigits(long v) {
  // Room for a sign, the digits of a 64-bit long and the terminator.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02ld", v < 0 ? "-" : "", std::labs(v));
  return buf;
}
}  // namespace

Timer::Clock Timer::ClockOf(float seconds) {
  // Converting a NaN or an infinity to long is undefined, so such a value shows as zero.
  if (!std::isfinite(seconds)) seconds = 0;
  // 125.9 s gives 2 and 5, shown as "02 : 05". Both parts carry the sign of a negative time: -65 s
  // gives -1 and -5.
  return {static_cast<long>(std::trunc(seconds / 60.0f)), static_cast<long>(std::trunc(std::fmod(seconds, 60.0f)))};
}

std::string Timer::TextOf(Clock c) { return TwoDigits(c.minutes) + " : " + TwoDigits(c.seconds); }

std::string Timer::ClockText(float seconds) { return TextOf(ClockOf(seconds)); }

void Timer::Awake() { Instance = this; }

const Level* Timer::CurrentLevel() const {
  return LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
}

void Timer::Show() {
  // Called every step; the text changes once a second, and is written only then.
  Text* label = timerLabel.get();
  if (!label) return;
  const Clock c = ClockOf(tempTime);
  // The label is compared too, so a newly assigned label is written even when the time has not
  // changed. It also lets the first "00 : 00" through, which equals the initial shown_.
  if (shownOn_.get() == label && c == shown_) return;
  label->text = TextOf(c);
  shownOn_ = label;
  shown_ = c;
}

void Timer::Start() {
  MConstants::isTimeOver = false;
  time = engine().time().deltaTime;
  const Level* level = CurrentLevel();
  tempTime = (level ? level->time : 0) - time;
  Show();
}

void Timer::FixedUpdate() {
  if (!LevelsManager::instance) return;
  // Time stands still before the start, after the game is over and once the finish is reached.
  if (MConstants::isGameOver || !MConstants::isGameStarted || stopped()) return;
  time += engine().time().deltaTime;
  const Level* level = CurrentLevel();
  if (level && level->isTimedMission && MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
    tempTime = level->time - time;
    if (tempTime <= 0) {
      // Keeps the last step's overshoot from showing as a negative time.
      tempTime = 0;
      if (level->isSurvivalMission) {
        MConstants::isPlayerWin = true;
      } else {
        MConstants::isPlayerWin = false;
        MConstants::isTimeOver = true;
      }
      // The win and time-over flags are set before this call, so GameOver can read the outcome.
      if (HudMenuManager::instance) HudMenuManager::instance->GameOver();
    }
  } else {
    tempTime = time;
  }
  Show();
}

void Timer::resetTime() {
  MConstants::isTimeOver = false;
  // The label keeps its old text until the next counted step or Show call.
  time = 0;
}

bool Timer::stopped() const { return HudMenuManager::instance && HudMenuManager::instance->finishReached(); }

int Timer::getStars() const {
  const Level* level = CurrentLevel();
  const float limit = level ? level->time : 0;
  if (limit == 0) return 1;  // the score is undefined
  // The share of the limit left over, in percent. With a limit of 100 s, a run of 60 s scores 40
  // and earns 3 stars, 80 s scores 20 and earns 2, and 90 s scores 10 and earns 1.
  const float score = (limit - time) / limit * 100.0f;
  if (score >= 30) return 3;
  if (score >= 15) return 2;
  return 1;
}

}  // namespace vg
