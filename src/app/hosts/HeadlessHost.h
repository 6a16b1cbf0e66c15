// Runs the engine without a window and exposes what a player could see and do: the visible
// texts and buttons, taps, the back key, and the passing of time. On the virtual clock
// (scripts) frames run as fast as they can, each one frame length of time; on the wall clock
// (a player at a terminal) frames run at the host's rate, in real time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hosts/GameHost.h"
#include "platform/engine/Engine.h"

namespace vg {

enum class HostClock { Virtual, Wall };

class HeadlessHost : public GameHost {
 public:
  HeadlessHost(Engine& engine, double frameSeconds, HostClock clock = HostClock::Virtual);

  Engine& engine() { return engine_; }
  double frameSeconds() const { return frameSeconds_; }
  HostClock clock() const { return clock_; }

  void AddStateProvider(StateProvider provider) override { providers_.push_back(std::move(provider)); }
  EventClock eventClock() const override;

  void Frames(long count);
  // Called after every frame the host runs (a window draws it there).
  void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
  void Wait(double seconds);
  // On the wall clock: runs the frames that are due by now (a bounded catch-up) and returns
  // when the next one is due. On the virtual clock nothing is ever due.
  std::chrono::steady_clock::time_point RunDueFrames();
  // Clicks the visible, interactable button (or toggle) named NAME or at path NAME, then
  // runs a frame. Returns an error text, empty on success.
  std::string Tap(std::string_view name);
  std::string Slide(std::string_view name, float value);
  void Back();

  // One JSON object: scene, time, visible texts, tappable buttons, and the providers' parts,
  // built now.
  nlohmann::json State() const;
  // The same as of the last frame, built once per frame: scripts read it for every `expect`.
  // Changes made outside a frame (tests poking the game directly) need State().
  const nlohmann::json& FrameState();
  // The tappable buttons, in drawing order (numbered for the interactive host).
  std::vector<std::string> TappablePaths() const;

 private:
  void RunOneFrame();

  Engine& engine_;
  double frameSeconds_;
  HostClock clock_;
  std::chrono::steady_clock::time_point nextFrame_;
  std::vector<StateProvider> providers_;
  std::function<void()> frameObserver_;
  std::optional<long long> stateFrame_;
  nlohmann::json frameState_;
};

}  // namespace vg
