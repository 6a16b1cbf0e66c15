// Gauges in canvas units scaled to the window, at the bottom centre (speed) and the top
// left under the pause button (map).
#include "app/window/HudGauges.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/MenuPainter.h"
#include "app/window/UiRenderer.h"
#include "platform/vehicle/CarController.h"

namespace vg::HudGauges {
namespace {
// Draws the minimap and the speedometer straight from the scene renderer's current data, keeping
// no state between frames. Draw checks what is shown and that a player's car exists, then passes
// the canvas scale on, by which sizes are multiplied to get pixels. The dial maps speed linearly
// to an angle, and the map fits the bounds of all track decks into a square.
constexpr Color kPanel = Color::Rgb(0x0c131c, 150);
constexpr float kDialKmh = 240;  // the dial's full sweep
constexpr float kSweepFrom = -130, kSweepTo = 130;

void Speedometer(UiRenderer& ui, MenuPainter& painter, const CarController& car, float s, float width, float height) {
  const float r = 78 * s, cx = width / 2, cy = height - 92 * s;
  ui.Disc(cx, cy, r, kPanel);
  ui.Arc(cx, cy, r * 0.82f, r * 0.9f, kSweepFrom, kSweepTo, Color::Rgb(0xd8dde4, 200));
  // The last stretch of the dial in red, and a tick every 20 km/h.
  const float red = kSweepFrom + (kSweepTo - kSweepFrom) * (200 / kDialKmh);
  ui.Arc(cx, cy, r * 0.82f, r * 0.9f, red, kSweepTo, Color::Rgb(0xff4a3a, 230));
  constexpr float kRadians = 3.14159265f / 180;
  for (int kmh = 0; kmh <= static_cast<int>(kDialKmh); kmh += 20) {
    const float a = (kSweepFrom + (kSweepTo - kSweepFrom) * static_cast<float>(kmh) / kDialKmh) * kRadians;
    // Angles run clockwise from straight up; the cosine is negated because window y grows
    // downwards.
    const float sx = std::sin(a), sy = -std::cos(a);
    ui.Line(cx + sx * r * 0.7f, cy + sy * r * 0.7f, cx + sx * r * 0.8f, cy + sy * r * 0.8f, 3 * s,
            Color::Rgb(0xd8dde4, 220));
  }
  // Reversing reads as a positive speed, and both needle and number stop at 240.
  const float kmh = std::clamp(std::fabs(car.speed), 0.0f, kDialKmh);
  // 120 km/h gives 0 degrees, so the needle points straight up at half the dial.
  const float a = (kSweepFrom + (kSweepTo - kSweepFrom) * kmh / kDialKmh) * kRadians;
  ui.Line(cx, cy, cx + std::sin(a) * r * 0.78f, cy - std::cos(a) * r * 0.78f, 5 * s, Color::Rgb(0xff8a1e));
  ui.Disc(cx, cy, 8 * s, Color::Rgb(0xff8a1e));
  const std::string value = std::to_string(static_cast<int>(std::lround(kmh)));
  painter.DrawText(value, {cx - r * 0.6f, cy + r * 0.18f, r * 1.2f, r * 0.5f}, 30 * s, Color::Rgb(0xffffff),
                   MenuPainter::Align::Centre);
  painter.DrawText("km/h", {cx - r * 0.6f, cy + r * 0.55f, r * 1.2f, r * 0.3f}, 14 * s, Color::Rgb(0xc8ced6),
                   MenuPainter::Align::Centre);
}

void Map(UiRenderer& ui, const SceneRenderer& scene, float s) {
  const auto& decks = scene.mapDecks();
  // The bounds below start from the first deck, so there must be one.
  if (decks.empty()) return;
  const float size = 190 * s, left = 20 * s, top = 110 * s, pad = 10 * s;
  ui.Fill({left, top, size, size}, kPanel);
  // The whole track fits, north up, the same scale on both axes.
  float x0 = decks[0].x[0], x1 = x0, z0 = decks[0].z[0], z1 = z0;
  for (const SceneRenderer::MapDeck& d : decks)
    for (int k = 0; k < 4; ++k) {
      x0 = std::min(x0, d.x[k]);
      x1 = std::max(x1, d.x[k]);
      z0 = std::min(z0, d.z[k]);
      z1 = std::max(z1, d.z[k]);
    }
  // The floor of 1 keeps the division below from meeting a zero span.
  const float span = std::max({x1 - x0, z1 - z0, 1.0f});
  const float scale = (size - 2 * pad) / span;
  // Puts the middle of the track at the middle of the square. At s = 1, a track with x from 0 to
  // 340 gets scale 0.5 and covers pixels 30 to 200, which is the square less its padding.
  const float ox = left + size / 2 - (x0 + x1) / 2 * scale, oy = top + size / 2 + (z0 + z1) / 2 * scale;
  auto px = [&](float x) { return ox + x * scale; };
  auto py = [&](float z) { return oy - z * scale; };
  const Color road = Color::Rgb(0xc9ced6, 230);
  for (const SceneRenderer::MapDeck& d : decks) {
    // Each deck is a quad, split into two triangles along the diagonal from corner 0 to corner 2.
    ui.Triangle(px(d.x[0]), py(d.z[0]), px(d.x[1]), py(d.z[1]), px(d.x[2]), py(d.z[2]), road);
    ui.Triangle(px(d.x[0]), py(d.z[0]), px(d.x[2]), py(d.z[2]), px(d.x[3]), py(d.z[3]), road);
  }
  // The cars as arrows in their colours, the player's larger and outlined.
  for (const SceneRenderer::MapCar& c : scene.mapCars()) {
    const float r = (c.player ? 7.0f : 5.0f) * s, sx = std::sin(c.heading), sy = -std::cos(c.heading);
    const float x = px(c.x), y = py(c.z);
    // A car whose centre falls outside the square is left out, not pinned to its edge.
    if (x < left || x > left + size || y < top || y > top + size) continue;
    if (c.player) ui.Disc(x, y, r * 1.35f, Color::Rgb(0xffffff));
    // The tip lies 1.4 r ahead along the heading, and the two rear corners r behind and r to
    // either side.
    ui.Triangle(x + sx * r * 1.4f, y + sy * r * 1.4f, x - sy * r - sx * r, y + sx * r - sy * r, x + sy * r - sx * r,
                y - sx * r - sy * r, c.color.WithAlpha(255));
  }
}
}  // namespace

void Draw(UiRenderer& ui, MenuPainter& painter, const SceneRenderer& scene, const CanvasSize& canvas) {
  const float s = canvas.scale;
  if (scene.minimapShown()) Map(ui, scene, s);
  if (scene.drivingControlsShown() && scene.playerCar())
    Speedometer(ui, painter, *scene.playerCar(), s, canvas.width * s, canvas.height * s);
}

}  // namespace vg::HudGauges
