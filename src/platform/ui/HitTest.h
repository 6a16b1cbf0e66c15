// Which widgets a player can reach on the screen as it is now: the drawing order (root
// canvases by sorting order, each root followed by its subtree), the raycast-target images
// that cover what is drawn before them (a popup's backdrop, a full-screen ad), and the
// topmost control under a point. Built once from the scene and then queried, so every host
// (headless or windowed) asks the same questions at the same cost.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Widget.h"

namespace vg {

class Button;
class Slider;
class Toggle;

class HitTest {
 public:
  // A snapshot of the active scene; rebuild it after the scene changes.
  explicit HitTest(const Engine& engine);

  // The topmost object whose raycast-target image is drawn over the widget's centre, if any.
  const GameObject* CoveredBy(const Widget& widget) const;
  // The visible, interactable buttons and toggles that nothing covers, in drawing order.
  const std::vector<Widget*>& Tappable() const { return tappable_; }
  // The topmost usable control (button, toggle or slider) containing the point, or null when
  // nothing is there or what is there (a backdrop, an ad) takes the tap itself.
  Widget* ControlAt(float x, float y) const;

  static bool Usable(const Button& b);
  static bool Usable(const Toggle& t);
  static bool Usable(const Slider& s);

 private:
  struct Blocker {
    std::size_t order;  // position of its object in drawing order
    Rect rect;
    const GameObject* object;
  };
  struct Control {
    std::size_t order;
    Widget* widget;
    bool tappable;  // a button or toggle; sliders are dragged
  };

  std::unordered_map<const GameObject*, std::size_t> order_;
  std::vector<Blocker> blockers_;  // ascending order
  std::vector<Control> controls_;  // usable controls, ascending order
  std::vector<Widget*> tappable_;
};

}  // namespace vg
