// Applies queued input events at the start of a frame and maps keys onto the named axes.
#include "platform/engine/Input.h"

#include <algorithm>

namespace vg {

// Queues host events and replays them into per-frame key, axis and pointer state. QueueAxis
// resolves a name through AxisOf and appends a clamped value; BeginFrame applies the queue in
// order, and GetAxis then reads the result, falling back on KeyAxis. EndFrame clears only the
// edges, so held keys, axis values and the pointer position carry over.
int Input::AxisOf(std::string_view name) {
  if (name == "Horizontal" || name == "steer") return kSteer;
  if (name == "throttle") return kThrottle;
  if (name == "brake") return kBrake;
  if (name == "boost") return kBoost;
  if (name == "handbrake") return kHandbrake;
  return -1;
}

void Input::QueueAxis(std::string_view name, float value) {
  const int axis = AxisOf(name);
  if (axis < 0) return;
  value = axis == kSteer ? std::clamp(value, -1.0f, 1.0f) : std::clamp(value, 0.0f, 1.0f);
  events_.push_back({Kind::Axis, {}, false, static_cast<std::uint8_t>(axis), value, 0});
}

float Input::KeyAxis(int axis) const {
  const auto key = [this](KeyCode k) { return GetKey(k) ? 1.0f : 0.0f; };
  switch (axis) {
    case kSteer:
      // max merges the two keys of one side, so D with RightArrow still gives 1, and adding A
      // gives 1 - 1 = 0.
      return std::max(key(KeyCode::RightArrow), key(KeyCode::D)) - std::max(key(KeyCode::LeftArrow), key(KeyCode::A));
    case kThrottle: return std::max(key(KeyCode::UpArrow), key(KeyCode::W));
    case kBrake: return std::max(key(KeyCode::DownArrow), key(KeyCode::S));
    case kBoost: return key(KeyCode::LeftShift);
    case kHandbrake: return key(KeyCode::Space);
    default: return 0;
  }
}

float Input::GetAxis(std::string_view name) const {
  const int axis = AxisOf(name);
  if (axis < 0) return 0;
  const float queued = axes_[static_cast<std::size_t>(axis)];
  // A queued value stays until another event replaces it, so the host must queue 0 to hand the
  // axis back to the keys.
  return queued != 0 ? queued : KeyAxis(axis);
}

void Input::BeginFrame() {
  down_.reset();
  up_.reset();
  pointerDown_ = pointerUp_ = false;
  for (const Event& e : events_) {
    switch (e.kind) {
      case Kind::Key: {
        const std::size_t i = Index(e.key);
        // Compared with held_ before it is updated: a repeated down makes no second edge, while a
        // tap sets both edges and ends up not held.
        if (e.down && !held_.test(i)) down_.set(i);
        if (!e.down && held_.test(i)) up_.set(i);
        held_.set(i, e.down);
        break;
      }
      case Kind::Axis: axes_[e.axis] = e.x; break;
      case Kind::Pointer:
        pointer_ = {e.x, e.y, 0};
        if (e.down && !pointerHeld_) pointerDown_ = true;
        if (!e.down && pointerHeld_) pointerUp_ = true;
        pointerHeld_ = e.down;
        break;
    }
  }
  events_.clear();
}

void Input::EndFrame() {
  down_.reset();
  up_.reset();
  pointerDown_ = pointerUp_ = false;
}

}  // namespace vg
