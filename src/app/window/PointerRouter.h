// Turns presses of the mouse (or a finger) into taps on the widgets, as a touch screen does:
// a press lands on the topmost control or cover under it; a button clicks when the press is
// released over it; a toggle flips on release; a slider follows the pointer while held.
// Covers (popup backdrops, full-screen advertisements) swallow the presses they take. What
// lies under a point is the shared hit test's answer, so the window and the headless host
// agree on what can be tapped.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Slider;

class PointerRouter {
 public:
  // Positions in canvas units.
  void Down(const Engine& engine, float x, float y);
  void Move(float x, float y);
  void Up(const Engine& engine, float x, float y);
  // The object of the held press, if any.
  const GameObject* pressed() const { return pressed_.get(); }

  // The object of the topmost usable control at (x, y), or null.
  static GameObject* ControlAt(const Engine& engine, float x, float y);
  // A slider's value at a pointer x, over the track the painter draws.
  static float SliderValueAt(const Slider& slider, float x);

 private:
  Ref<GameObject> pressed_;
};

}  // namespace vg
