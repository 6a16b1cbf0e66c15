// The garage's picture of a car: a side view facing right in the car's paint, shaped after
// the kind of car each number is (pickup, coupe, monster truck, jeep, semi), standing on
// its shadow. Drawn from flat shapes, so it needs no art.
#pragma once

#include "app/window/Color.h"
#include "platform/ui/Rect.h"

namespace vg {

class UiRenderer;

class CarPicture {
 public:
  // Car `number` (from 1) fitted into `pixels`.
  static void Draw(UiRenderer& ui, int number, const Rect& pixels);
};

}  // namespace vg
