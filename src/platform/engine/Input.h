// Keys, named axes and the pointer as the game reads them during a frame. Hosts queue
// events at any time; the engine applies them all at the start of the next frame, so a
// frame sees one consistent state: "went down", "held" and "went up" per key and for the
// pointer's button, edges lasting that frame only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Vector3.h"

namespace vg {

enum class KeyCode : std::uint8_t {
  Escape,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, LeftShift, Return, F11,
  Count
};

class Input {
 public:
  Input() { events_.reserve(64); }

  bool GetKey(KeyCode key) const { return held_.test(Index(key)); }
  bool GetKeyDown(KeyCode key) const { return down_.test(Index(key)); }
  bool GetKeyUp(KeyCode key) const { return up_.test(Index(key)); }

  // "Horizontal" (or "steer") in [-1, 1]; "throttle", "brake", "boost", "handbrake" in
  // [0, 1]. A value the host queued for the axis wins; while it is 0 the keys drive the
  // axis: arrows or WASD, LeftShift boosts, Space is the handbrake. Unknown names read 0.
  float GetAxis(std::string_view name) const;

  // The pointer's one button (0); other buttons never report presses.
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
  // Screen position of the last pointer event, pixels; z is 0.
  Vector3 mousePosition() const { return pointer_; }

  // Host side: events for the next frame, applied in the order given.
  void QueueKey(KeyCode key, bool down) { events_.push_back({Kind::Key, key, down, 0, 0, 0}); }
  void QueueAxis(std::string_view name, float value);
  void QueuePointer(float x, float y, bool down) { events_.push_back({Kind::Pointer, {}, down, 0, x, y}); }
  // A tap of a key: down and up within the next frame.
  void PressKey(KeyCode key) {
    QueueKey(key, true);
    QueueKey(key, false);
  }

  // Engine side: apply the queue at the start of a frame; drop the edges at its end.
  void BeginFrame();
  void EndFrame();

 private:
  enum class Kind : std::uint8_t { Key, Axis, Pointer };
  enum Axis : std::uint8_t { kSteer, kThrottle, kBrake, kBoost, kHandbrake, kAxisCount };
  struct Event {
    Kind kind;
    KeyCode key;
    bool down;
    std::uint8_t axis;
    float x, y;  // axis value in x
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  static std::size_t Index(KeyCode k) {
    const auto i = static_cast<std::size_t>(k);
    return i < kKeys ? i : 0;
  }
  static int AxisOf(std::string_view name);
  float KeyAxis(int axis) const;

  std::vector<Event> events_;
  std::bitset<kKeys> held_, down_, up_;
  std::array<float, kAxisCount> axes_{};
  Vector3 pointer_;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
};

}  // namespace vg
