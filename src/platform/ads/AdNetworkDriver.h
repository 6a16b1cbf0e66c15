// Keeps the stand-in ad networks running: ticks them with the engine's real time every
// frame, and shows their overlay while an advertisement is open: a text, so the host's
// screen and state show it, over a full-screen image that takes the taps.
#pragma once

#include <memory>

#include "platform/ads/StandInAdNetwork.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class AdNetworkDriver : public Component {
 public:
  std::shared_ptr<StandInAdNetwork> network;
  Ref<Text> overlayText;  // on a child object, active only while an overlay is open

  void Start() override { Step(); }
  void Update() override { Step(); }

  // Creates a persistent object "AdNetwork", in a canvas above the game, with the driver and its overlay.
  static AdNetworkDriver& Install(Engine& engine, std::shared_ptr<StandInAdNetwork> network);

 private:
  void Step();
};

}  // namespace vg
