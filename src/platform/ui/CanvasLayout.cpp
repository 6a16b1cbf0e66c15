// Canvas layout pass.
#include "platform/ui/CanvasLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Widget.h"

namespace vg {

CanvasSize CanvasSize::ForWindow(float pixelWidth, float pixelHeight) {
  CanvasSize c;
  if (pixelWidth <= 0 || pixelHeight <= 0) return c;
  c.scale = std::min(pixelWidth / kReferenceWidth, pixelHeight / kReferenceHeight);
  c.width = pixelWidth / c.scale;
  c.height = pixelHeight / c.scale;
  return c;
}

namespace {
// The shift that keeps a span authored on the reference at its nearest edge of the canvas.
float EdgeShift(float start, float size, float reference, float canvas) {
  if (size >= reference) return 0;  // covers the screen: stays where it starts
  const float centre = start + size / 2;
  if (centre < reference / 3) return 0;
  if (centre > reference * 2 / 3) return canvas - reference;
  return (canvas - reference) / 2;
}
}  // namespace

void LayoutCanvas(const Engine& engine, float w, float h) { LayoutCanvas(engine.roots(), w, h); }

void LayoutCanvas(const std::vector<GameObject*>& roots, float w, float h) {
  struct Walk {
    float w, h;
    void Object(const GameObject& o) const {
      const Rect* shared = nullptr;
      for (const auto& c : o.components())
        if (auto* widget = dynamic_cast<Widget*>(c.get()); widget && widget->layout) {
          widget->rect = widget->layout->Resolve(w, h);
          if (!shared) shared = &widget->rect;
        }
      for (const auto& c : o.components()) {
        auto* widget = dynamic_cast<Widget*>(c.get());
        if (!widget || widget->layout) continue;
        if (shared) {
          widget->rect = *shared;
          continue;
        }
        // Per axis: what the game set since the last pass is the authored place on that axis.
        Rect& r = widget->rect;
        Rect& a = widget->authored_;
        const Rect& p = widget->placed_;
        if (!widget->placedOnce_ || r.x != p.x || r.width != p.width) {
          a.x = r.x;
          a.width = r.width;
        }
        if (!widget->placedOnce_ || r.y != p.y || r.height != p.height) {
          a.y = r.y;
          a.height = r.height;
        }
        r.x = a.x + EdgeShift(a.x, a.width, CanvasSize::kReferenceWidth, w);
        r.y = a.y + EdgeShift(a.y, a.height, CanvasSize::kReferenceHeight, h);
        widget->placed_ = r;
        widget->placedOnce_ = true;
      }
      for (const GameObject* child : o.children()) Object(*child);
    }
  };
  const Walk walk{w, h};
  for (const GameObject* root : roots) walk.Object(*root);
}

}  // namespace vg
