// The window's own gauges over a run, drawn from what the scene renderer gathered: a
// speedometer while the driving controls are on screen, and the minimap as a small top view
// of the track with the cars on it while the minimap is shown.
#pragma once

#include "app/window/SceneRenderer.h"
#include "platform/ui/CanvasLayout.h"

namespace vg {

class MenuPainter;
class UiRenderer;

namespace HudGauges {
void Draw(UiRenderer& ui, MenuPainter& painter, const SceneRenderer& scene, const CanvasSize& canvas);
}  // namespace HudGauges

}  // namespace vg
