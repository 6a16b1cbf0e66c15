// Runs the engine without a window on a virtual clock, and exposes what a player could see
// and do: the visible texts and buttons, taps, the back key, and the passing of time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace vg {

class Button;
class Widget;
class Toggle;
class Slider;

class HeadlessHost {
 public:
  HeadlessHost(Engine& engine, double frameSeconds);

  Engine& engine() { return engine_; }
  double frameSeconds() const { return frameSeconds_; }

  // Adds to the state report (the game registers its profile, shared state and so on).
  using StateProvider = std::function<void(nlohmann::json& state)>;
  void AddStateProvider(StateProvider provider) { providers_.push_back(std::move(provider)); }

  void Frames(long count);
  void Wait(double seconds);
  // Clicks the visible, interactable button (or toggle) named NAME or at path NAME, then
  // runs a frame. Returns an error text, empty on success.
  std::string Tap(std::string_view name);
  std::string Slide(std::string_view name, float value);
  void Back();

  // One JSON object: scene, time, visible texts, tappable buttons, and the providers' parts.
  nlohmann::json State() const;
  // The tappable buttons, in scene order (numbered for the interactive host).
  std::vector<std::string> TappablePaths() const;

  // The backdrop drawn over a widget's centre, if any: a visible raycast-target image later
  // in drawing order (hierarchy pre-order) than the widget. Null when the widget is reachable.
  const GameObject* CoveredBy(const Widget& widget) const;

 private:
  Engine& engine_;
  double frameSeconds_;
  std::vector<StateProvider> providers_;
};

}  // namespace vg
