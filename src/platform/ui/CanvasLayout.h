// Places the widgets of every scene object on a canvas of a given size, from their layouts.
// Screens are authored for a landscape reference canvas; a host scales the reference to its
// window and lets the canvas grow along the longer side, so anchored widgets hug the edges.
#pragma once

#include <vector>

namespace vg {

class Engine;
class GameObject;

struct CanvasSize {
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
  float width = kReferenceWidth, height = kReferenceHeight;
  float scale = 1;  // window pixels per canvas unit

  // The canvas for a window: the reference scaled to fit, extended along the spare side.
  static CanvasSize ForWindow(float pixelWidth, float pixelHeight);
};

// Resolves every laid-out widget's rectangle, active or not, so that a widget shown later
// in the frame is already in place. A widget placed by its rectangle alone (authored for the
// reference canvas) keeps its distance to the nearest edges: one in the left third of the
// reference stays at the left, one in the right third moves with the right edge, one in the
// middle stays centred, and the same vertically; one as large as the reference stays put.
// A rectangle the game changes is taken as newly authored.
void LayoutCanvas(const Engine& engine, float canvasWidth, float canvasHeight);
// The same over roots the caller collected (a host that walks them anyway each frame).
void LayoutCanvas(const std::vector<GameObject*>& roots, float canvasWidth, float canvasHeight);

}  // namespace vg
