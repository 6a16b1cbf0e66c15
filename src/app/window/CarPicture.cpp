// Side views of the garage's cars.
#include "app/window/CarPicture.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "app/window/CarPaints.h"
#include "app/window/UiRenderer.h"

namespace vg {
namespace {

// A car's outline as shares of the picture's width (x from the rear) and height (y down).
struct Shape {
  float wheel;                  // wheel radius
  float rearAxle, frontAxle;    // wheel centres
  float bodyTop, bodyBottom;    // the body's box
  float cabinRear, cabinFront;  // the cabin's roof, with a sloped windscreen ahead of it
  float cabinTop;
};

constexpr Shape kShapes[] = {
    {0.085f, 0.20f, 0.80f, 0.50f, 0.74f, 0.42f, 0.66f, 0.28f},  // pickup: cab ahead of an open bed
    {0.075f, 0.20f, 0.80f, 0.56f, 0.76f, 0.30f, 0.62f, 0.40f},  // coupe: low and long-roofed
    {0.150f, 0.22f, 0.78f, 0.34f, 0.56f, 0.34f, 0.64f, 0.14f},  // monster truck: high on big wheels
    {0.095f, 0.20f, 0.80f, 0.46f, 0.72f, 0.18f, 0.70f, 0.24f},  // jeep: a tall box
    {0.080f, 0.12f, 0.86f, 0.50f, 0.74f, 0.68f, 0.90f, 0.18f},  // semi: a tall cab at the front
};

}  // namespace

void CarPicture::Draw(UiRenderer& ui, int number, const Rect& px) {
  const std::size_t index = static_cast<std::size_t>(std::max(number, 1) - 1);
  const Shape& s = kShapes[index % std::size(kShapes)];
  const Color paint = Color::Rgb(kCarPaints[index % kCarPaintCount]);
  // A square-ish drawing area, centred, so the car keeps its proportions in any rectangle.
  const float w = std::min(px.width, px.height * 2.2f), h = w / 2.2f;
  const float x0 = px.x + (px.width - w) / 2, y0 = px.y + (px.height - h) / 2;
  auto X = [&](float f) { return x0 + f * w; };
  auto Y = [&](float f) { return y0 + f * h; };
  const float wheel = s.wheel * w, axleY = Y(s.bodyBottom) + wheel * 0.35f;

  ui.Fill({X(0.06f), axleY + wheel * 0.85f, w * 0.88f, std::max(2.0f, h * 0.035f)}, Color::Rgb(0x000000, 90));
  // Body, cabin with a sloped windscreen, and its windows.
  ui.Gradient({X(0.02f), Y(s.bodyTop), w * 0.96f, Y(s.bodyBottom) - Y(s.bodyTop)}, paint.Shade(1.15f), paint.Shade(0.8f));
  const float roofTop = Y(s.cabinTop), roofBottom = Y(s.bodyTop);
  const float slope = (roofBottom - roofTop) * 0.6f;
  ui.Fill({X(s.cabinRear), roofTop, X(s.cabinFront) - X(s.cabinRear) - slope, roofBottom - roofTop}, paint);
  ui.Triangle(X(s.cabinFront) - slope, roofTop, X(s.cabinFront), roofBottom, X(s.cabinFront) - slope, roofBottom, paint);
  const float inset = std::max(2.0f, w * 0.012f);
  const Color glass = Color::Rgb(0xbcd8f0);
  const float glassTop = roofTop + inset, glassBottom = roofBottom - inset;
  const float glassFront = X(s.cabinFront) - slope - inset * 0.5f;
  ui.Fill({X(s.cabinRear) + inset, glassTop, glassFront - X(s.cabinRear) - 2 * inset, glassBottom - glassTop}, glass);
  ui.Triangle(glassFront, glassTop, glassFront + (glassBottom - glassTop) * slope / (roofBottom - roofTop), glassBottom,
              glassFront, glassBottom, glass);
  // Lights and a bumper line, then the wheels with their hubs.
  ui.Fill({X(0.955f), Y(s.bodyTop) + inset, w * 0.025f, (Y(s.bodyBottom) - Y(s.bodyTop)) * 0.3f}, Color::Rgb(0xfff2b0));
  ui.Fill({X(0.02f), Y(s.bodyTop) + inset, w * 0.02f, (Y(s.bodyBottom) - Y(s.bodyTop)) * 0.3f}, Color::Rgb(0xd02020));
  ui.Fill({X(0.02f), Y(s.bodyBottom) - inset * 2, w * 0.96f, inset}, paint.Shade(0.55f));
  for (const float axle : {s.rearAxle, s.frontAxle}) {
    ui.Disc(X(axle), axleY, wheel * 1.12f, paint.Shade(0.45f));
    ui.Disc(X(axle), axleY, wheel, Color::Rgb(0x1e2024));
    ui.Disc(X(axle), axleY, wheel * 0.5f, Color::Rgb(0xc8ccd2));
    ui.Disc(X(axle), axleY, wheel * 0.18f, Color::Rgb(0x5a6068));
  }
}

}  // namespace vg
