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
void LayoutObject(const GameObject& o, float w, float h) {
  const Rect* shared = nullptr;
  for (const auto& c : o.components())
    if (auto* widget = dynamic_cast<Widget*>(c.get()); widget && widget->layout) {
      widget->rect = widget->layout->Resolve(w, h);
      if (!shared) shared = &widget->rect;
    }
  if (shared)
    for (const auto& c : o.components())
      if (auto* widget = dynamic_cast<Widget*>(c.get()); widget && !widget->layout) widget->rect = *shared;
  for (const GameObject* child : o.children()) LayoutObject(*child, w, h);
}
}  // namespace

void LayoutCanvas(const Engine& engine, float canvasWidth, float canvasHeight) {
  for (const GameObject* root : engine.roots()) LayoutObject(*root, canvasWidth, canvasHeight);
}

}  // namespace vg
