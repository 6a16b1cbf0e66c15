// What the game needs from whichever host runs it (the headless host, a window): a place for
// the parts of the state report, and the clock analytics events are stamped with. Hit tests
// and popup cover live in platform/ui/HitTest, so every host shares them.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace vg {

class GameHost {
 public:
  virtual ~GameHost() = default;

  // Adds a part to the state report (the game registers its profile, shared state and so on).
  using StateProvider = std::function<void(nlohmann::json& state)>;
  virtual void AddStateProvider(StateProvider provider) = 0;

  // The clock analytics events are stamped with, in seconds: the wall clock (since the Unix
  // epoch) when the host runs on it, the virtual clock (since start) when it replays a
  // script, so that a replay writes the same file. It may be called as long as the engine lives.
  using EventClock = std::function<double()>;
  virtual EventClock eventClock() const = 0;
};

}  // namespace vg
