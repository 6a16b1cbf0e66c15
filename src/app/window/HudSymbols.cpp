// Each symbol sits on a round-cornered dark plate, white on it, brighter while held.
#include "app/window/HudSymbols.h"

#include <algorithm>
#include <cmath>

#include "app/window/UiRenderer.h"

namespace vg::HudSymbols {
namespace {
// Matches a sprite name to one of seven driving symbols and draws it over a plate, with every
// dimension taken from the target rectangle except the pedal ribs' thickness. Draw is the entry:
// it rejects unknown names before painting anything, lays the plate, then calls one helper for the
// symbol. The colours are partly transparent in places, so shapes that share a colour there are
// laid edge to edge where an overlap would show.
constexpr Color kPlate = Color::Rgb(0x101820, 120), kPlateHeld = Color::Rgb(0x2c4a6a, 170);
constexpr Color kInk = Color::Rgb(0xf4f6f8);

void Plate(UiRenderer& ui, const Rect& r, Color c) {
  const float k = std::min(r.width, r.height) * 0.18f;
  // A full-height middle strip and two shorter side strips leave four k by k corners for the arcs;
  // none overlap, so the translucent plate keeps an even tone.
  ui.Fill({r.x + k, r.y, r.width - 2 * k, r.height}, c);
  ui.Fill({r.x, r.y + k, k, r.height - 2 * k}, c);
  ui.Fill({r.x + r.width - k, r.y + k, k, r.height - 2 * k}, c);
  for (float x : {r.x + k, r.x + r.width - k})
    for (float y : {r.y + k, r.y + r.height - k}) {
      // Arc angles run clockwise from the top: the top left corner spans 270 to 360, top right 0
      // to 90, bottom right 90 to 180 and bottom left 180 to 270.
      const float from = x < r.x + r.width / 2 ? (y < r.y + r.height / 2 ? 270 : 180) : (y < r.y + r.height / 2 ? 0 : 90);
      ui.Arc(x, y, 0, k, from, from + 90, c);
    }
}

void Arrow(UiRenderer& ui, float cx, float cy, float s, float dir, Color c) {
  // dir -1 points left, +1 right: a head and a shaft that do not overlap.
  const float tip = cx + dir * s * 0.3f, base = cx - dir * s * 0.02f, tail = cx - dir * s * 0.3f;
  ui.Triangle(tip, cy, base, cy - s * 0.26f, base, cy + s * 0.26f, c);
  // min and abs give the shaft a positive width for both directions, as tail lies right of base
  // when dir is -1.
  ui.Fill({std::min(base, tail), cy - s * 0.09f, std::abs(base - tail), s * 0.18f}, c);
}

void Pedal(UiRenderer& ui, const Rect& r, bool gas, Color c) {
  // A pedal plate with ribs; the gas pedal tall and narrow, the brake pedal wide.
  const float w = r.width * (gas ? 0.42f : 0.62f), h = r.height * (gas ? 0.66f : 0.46f);
  const Rect p{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  ui.Fill(p, c);
  const Color rib = Color::Rgb(0x101820, 200);
  const int ribs = gas ? 5 : 3;
  for (int i = 1; i <= ribs; ++i) {
    // Dividing by ribs + 1 spaces the ribs evenly and off the edges: 3 ribs sit at 1/4, 2/4 and
    // 3/4 of the height.
    const float y = p.y + p.height * static_cast<float>(i) / static_cast<float>(ribs + 1);
    ui.Fill({p.x + w * 0.15f, y - 2, w * 0.7f, 4}, rib);
  }
}

void Flame(UiRenderer& ui, float cx, float cy, float s, Color c) {
  ui.Disc(cx, cy + s * 0.15f, s * 0.24f, c);
  ui.Triangle(cx - s * 0.24f, cy + s * 0.12f, cx + s * 0.24f, cy + s * 0.12f, cx + s * 0.05f, cy - s * 0.42f, c);
  const Color core = Color::Rgb(0x3cc8ff, 230);
  ui.Disc(cx, cy + s * 0.2f, s * 0.1f, core);
  ui.Triangle(cx - s * 0.1f, cy + s * 0.18f, cx + s * 0.1f, cy + s * 0.18f, cx + s * 0.02f, cy - s * 0.08f, core);
}

void Lever(UiRenderer& ui, float cx, float cy, float s, Color c) {
  // A handbrake lever pulled up, with its grip, over a bold "P" stand-in bar.
  ui.Line(cx - s * 0.25f, cy + s * 0.3f, cx + s * 0.2f, cy - s * 0.3f, s * 0.12f, c);
  ui.Disc(cx + s * 0.2f, cy - s * 0.3f, s * 0.1f, c);
  ui.Fill({cx - s * 0.4f, cy + s * 0.3f, s * 0.6f, s * 0.1f}, c);
}

void Wheel(UiRenderer& ui, float cx, float cy, float s, Color c) {
  ui.Arc(cx, cy, s * 0.36f, s * 0.45f, 0, 360, c);
  ui.Disc(cx, cy, s * 0.1f, c);
  // The spokes reach 0.38 s, just past the rim's inner edge at 0.36 s, so no gap shows.
  ui.Line(cx - s * 0.38f, cy, cx + s * 0.38f, cy, s * 0.08f, c);
  ui.Line(cx, cy, cx, cy + s * 0.38f, s * 0.08f, c);
}
}  // namespace

bool Draw(UiRenderer& ui, std::string_view sprite, const Rect& r, bool pressed) {
  if (sprite.starts_with("ui_")) sprite.remove_prefix(3);
  // Must list each name handled below, because the last else draws a wheel for whatever gets this
  // far.
  const bool known = sprite == "arrow_left" || sprite == "arrow_right" || sprite == "pedal_gas" ||
                     sprite == "pedal_brake" || sprite == "nitro" || sprite == "handbrake" || sprite == "steering_wheel";
  // Nothing has been drawn yet, so the caller can still paint the image its own way, as
  // MenuPainter does.
  if (!known) return false;
  Plate(ui, r, pressed ? kPlateHeld : kPlate);
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, s = std::min(r.width, r.height);
  if (sprite == "arrow_left") Arrow(ui, cx, cy, s, -1, kInk);
  else if (sprite == "arrow_right") Arrow(ui, cx, cy, s, 1, kInk);
  else if (sprite == "pedal_gas") Pedal(ui, r, true, Color::Rgb(0x7ee07e, 235));
  else if (sprite == "pedal_brake") Pedal(ui, r, false, Color::Rgb(0xff7a6a, 235));
  else if (sprite == "nitro") Flame(ui, cx, cy, s, Color::Rgb(0xff9a2e, 240));
  else if (sprite == "handbrake") Lever(ui, cx, cy, s, kInk);
  else Wheel(ui, cx, cy, s, kInk);
  return true;
}

}  // namespace vg::HudSymbols
