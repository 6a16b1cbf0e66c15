// Puts a root object's widgets in a drawing layer: roots with a higher sortingOrder are drawn
// (and take taps) above those with a lower one; equal orders keep creation order. An ad
// shown full screen, for instance, sits in a canvas above every menu.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace vg {

class Canvas : public Component {
 public:
  // Only a canvas on a root object counts.
  int sortingOrder = 0;
  // Above every scene canvas: what the system draws over the game (full-screen ads).
  static constexpr int kSystemOverlayOrder = 30000;

  // The drawing layer of a root object: its canvas's order, 0 without one.
  static int SortingOrderOf(const GameObject& root) {
    const Canvas* c = root.GetComponent<Canvas>();
    return c ? c->sortingOrder : 0;
  }
};

}  // namespace vg
