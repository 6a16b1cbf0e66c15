// Centreline driver.
#include "level/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vg {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}  // namespace

AutoDriver::AutoDriver(const TrackLayout& layout, AutoDriverSettings settings)
    : layout_(&layout), settings_(settings) {}

DriveControls AutoDriver::Step(Vector3 position, Vector3 forward, float forwardSpeed) {
  const std::vector<TrackSample>& line = layout_->centreline;
  if (line.empty()) return {};
  if (relocate_) {
    // The whole line, nearest first, among samples about the car's height (decks stack).
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Vector3 d = line[i].position - position;
      const float d2 = d.x * d.x + d.z * d.z + 4 * d.y * d.y;
      if (d2 < best) best = d2, hint_ = i;
    }
    relocate_ = false;
  }
  hint_ = layout_->Nearest(position, hint_);
  const TrackSample& here = line[hint_];
  distance_ = here.distance;
  const Vector3 right{std::cos(here.heading * kDeg), 0, -std::sin(here.heading * kDeg)};
  offset_ = Vector3::Dot(position - here.position, right);

  DriveControls c;
  const float speed = std::max(0.0f, forwardSpeed);
  if (finished()) {
    c.brake = 1;
    return c;
  }

  // Steering: the arc through a point ahead on the centreline.
  const float ahead = settings_.lookAheadMin + settings_.lookAheadTime * speed;
  const Vector3 aim = layout_->At(distance_ + ahead).position - position;
  const Vector3 flatForward = Vector3{forward.x, 0, forward.z}.normalized();
  const Vector3 flatAim = Vector3{aim.x, 0, aim.z};
  const float lookDistance = std::max(flatAim.magnitude(), 1.0f);
  const Vector3 flatRight{flatForward.z, 0, -flatForward.x};
  const float sinAlpha = Vector3::Dot(flatAim, flatRight) / lookDistance;
  const float steerAngle = std::atan(2 * settings_.wheelBase * sinAlpha / lookDistance) / kDeg;
  c.steer = std::clamp(steerAngle / settings_.steerLock, -1.0f, 1.0f);

  // Speed: the target a little ahead of the car, so braking starts in time.
  float target = std::min(layout_->TargetSpeed(distance_ + 2, settings_.cruise, settings_.deceleration),
                          layout_->TargetSpeed(distance_, settings_.cruise, settings_.deceleration));
  if (stop_ && distance_ < *stop_ + 3) {
    // Coast down to the stop and hold there on the brake.
    const float left = *stop_ - distance_;
    if (left < 1.5f) {
      c.brake = 1;
      return c.Clamped();
    }
    target = std::min(target, std::sqrt(2 * settings_.deceleration * 0.5f * left));
  }
  const float error = target - speed;
  if (error >= 0) {
    c.throttle = std::clamp(error * settings_.throttleGain + 0.3f, 0.0f, 1.0f);
  } else if (error < -1.0f) {
    c.brake = std::clamp(-error * settings_.brakeGain, 0.0f, 1.0f);
  }
  return c.Clamped();
}

}  // namespace vg
