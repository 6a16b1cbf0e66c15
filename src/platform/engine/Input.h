// Keys the game asks about. A press given by the host counts as "went down" during the
// next frame only.
#pragma once

namespace vg {

enum class KeyCode { Escape };

class Input {
 public:
  bool GetKeyDown(KeyCode key) const { return key == KeyCode::Escape && escapeDown_; }

  // Host side: queue a press for the next frame.
  void PressKey(KeyCode key) {
    if (key == KeyCode::Escape) escapeQueued_ = true;
  }
  void BeginFrame() {
    escapeDown_ = escapeQueued_;
    escapeQueued_ = false;
  }
  void EndFrame() { escapeDown_ = false; }

 private:
  bool escapeQueued_ = false;
  bool escapeDown_ = false;
};

}  // namespace vg
