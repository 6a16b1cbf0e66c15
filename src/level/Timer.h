// The level clock: counts the run in physics steps once the run has started, shows the time
// left (timed missions) or the time driven, ends a timed mission when its limit is used up
// (a loss, or a win for survival), and rates a run in stars.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class Level;

class Timer : public Component {
 public:
  static inline Ref<Timer> Instance;

  Ref<Text> timerLabel;
  float time = 0;      // elapsed run time, seconds
  float tempTime = 0;  // the value shown

  // "MM : SS", minutes and seconds truncated toward zero, at least two digits each.
  static std::string ClockText(float seconds);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void resetTime();
  int getStars() const;
  // True once the finish has decided the run: the clock counts no more (it must not run
  // out in the seconds before the results).
  bool stopped() const;

 private:
  struct Clock {
    long minutes = 0, seconds = 0;
    bool operator==(const Clock&) const = default;
  };
  static Clock ClockOf(float seconds);
  static std::string TextOf(Clock c);
  const Level* CurrentLevel() const;
  void Show();

  Ref<Text> shownOn_;  // the label last written, and what it shows
  Clock shown_;
};

}  // namespace vg
