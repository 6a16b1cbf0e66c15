// A button with click listeners. A click reaches the listeners only while the button is
// interactable and visible.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

namespace vg {

class Button : public Widget {
 public:
  bool interactable = true;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  bool IsInteractable() const { return interactable && visible(); }
  // A press by the player. Returns false when the button did not take it.
  bool Click();

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace vg
