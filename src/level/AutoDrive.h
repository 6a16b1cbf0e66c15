// Drives the player's car along the current track's centreline, step by step, through the
// car's per-step controls; off until a script or test switches it on. It sits on a scene
// object built before the car, so each step it writes the controls just before the car
// reads them. A car that fell off or is stuck gets the player's reset.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "level/AutoDriver.h"
#include "level/TrackLayout.h"
#include "platform/engine/Component.h"

namespace vg {

class AutoDrive : public Component {
 public:
  std::vector<std::shared_ptr<const TrackLayout>> levelLayouts;  // level n is entry n - 1
  std::shared_ptr<const TrackLayout> freeDriveLayout;
  // Level n's pickup (metres along its centreline), where the driver parks until the pickup is done.
  std::vector<std::optional<float>> levelPickups;
  AutoDriverSettings settings;
  float stuckSeconds = 4.0f;  // slower than 0.5 m/s this long while driving: reset

  int resets = 0;  // resets the autodrive asked for
  DriveControls last;

  void OnEnable() override;
  void FixedUpdate() override;

  // The layout being driven (null when the scene has none for the mode).
  const TrackLayout* layout() const { return layout_.get(); }
  const AutoDriver* driver() const { return driver_ ? &*driver_ : nullptr; }

 private:
  std::shared_ptr<const TrackLayout> layout_;
  std::optional<AutoDriver> driver_;
  std::optional<float> pickup_;
  float slowFor_ = 0;
};

}  // namespace vg
