// A driver that follows a laid-out track's centreline: it steers at a point ahead on the
// centreline (pure pursuit), holds a cruise speed and slows down in time for every brake
// zone, and stops after the finish. It only turns a car's pose and speed into one step's
// controls; the AutoDrive component feeds it a real car.
#pragma once

#include <cstddef>
#include <optional>

#include "level/TrackLayout.h"
#include "platform/engine/Vector3.h"
#include "platform/vehicle/DriveControls.h"

namespace vg {

struct AutoDriverSettings {
  float cruise = 24.0f;        // m/s on open deck (fast enough for every authored jump)
  float deceleration = 4.0f;   // m/s^2 the car is assumed to brake at, when planning ahead
  float wheelBase = 2.6f;      // metres, for the steer angle of a pursuit arc
  float steerLock = 30.0f;     // degrees at full steer
  float lookAheadMin = 7.0f;   // metres
  float lookAheadTime = 0.55f; // seconds of travel added to the look-ahead
  float throttleGain = 0.5f;   // pedal per m/s of speed below the target
  float brakeGain = 0.35f;     // pedal per m/s above it
};

class AutoDriver {
 public:
  explicit AutoDriver(const TrackLayout& layout, AutoDriverSettings settings = {});

  // The controls for a car at `position` facing `forward`, moving at `forwardSpeed` m/s.
  DriveControls Step(Vector3 position, Vector3 forward, float forwardSpeed);

  // Where the car was last found on the centreline, in metres from the start.
  float distance() const { return distance_; }
  // True once the car has passed the finish; a loop has none, its race ends the run.
  bool finished() const { return !layout_->loop && distance_ >= layout_->length; }
  // Lateral offset (metres right of the centre) at the last step.
  float offset() const { return offset_; }
  // Forgets the place on the track: the next step searches the whole centreline (after a
  // respawn the car is somewhere else).
  void Relocate() { relocate_ = true; }
  // A place to stop and wait at (metres along the centreline), as a pickup needs; cleared with
  // nullopt, after which the driver goes on.
  void StopAt(std::optional<float> distance) { stop_ = distance; }

 private:
  const TrackLayout* layout_;
  AutoDriverSettings settings_;
  std::size_t hint_ = 0;
  float distance_ = 0;
  float offset_ = 0;
  bool relocate_ = true;
  std::optional<float> stop_;
};

}  // namespace vg
