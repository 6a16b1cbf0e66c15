// Draws the widgets as a flat, phone-like interface: buttons with their pressed and
// disabled looks, toggles as switches, sliders as tracks with a knob, images as flat shapes
// in a colour of their sprite name with that name as their label (the driving controls as
// symbols), and popup backdrops that
// dim what they cover. Positions come from the widgets' canvas rectangles.
#pragma once

#include <string_view>

#include "app/window/Color.h"
#include "app/window/WidgetOrder.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Rect.h"

namespace vg {

class UiRenderer;
class TextCache;
class GameObject;
class Button;
class Image;
class Text;
class Toggle;
class Slider;

class MenuPainter {
 public:
  MenuPainter(UiRenderer& ui, TextCache& text) : ui_(ui), text_(text) {}

  // `pressed` is the object under a held press, drawn pressed; `hoverX/Y` in canvas units.
  void Draw(const WidgetOrder& order, const CanvasSize& canvas, const GameObject* pressed, float hoverX, float hoverY);

  enum class Align { Left, Centre, Right };
  // Draws a line of text fitted into a pixel rectangle, at most `heightShare` of its height.
  void DrawText(std::string_view text, const Rect& pixels, float maxPixelSize, Color color, Align align,
                float heightShare = 0.5f);

  // The flat colour that stands for a sprite without art.
  static Color SpriteColor(std::string_view sprite);

 private:
  Rect ToPixels(const Rect& r) const;
  void DrawObject(const GameObject& o, bool pressed, bool hovered);
  // Draws a paragraph in lines broken between words, at the largest size up to `size` at which
  // they fit the rectangle; false when they fit at no readable size.
  bool DrawWrapped(std::string_view text, const Rect& px, int size, Color color, Align align);
  // One line at `size`, or smaller where it would not fit the rectangle's width.
  void DrawLine(std::string_view text, const Rect& px, int size, Color color, Align align);
  void DrawButton(const Button& b, bool pressed, bool hovered);
  void DrawImage(const Image& img, bool onControl, bool hasText, bool pressed);
  void DrawToggle(const Toggle& t);
  void DrawSlider(const Slider& s);

  UiRenderer& ui_;
  TextCache& text_;
  CanvasSize canvas_;
};

}  // namespace vg
