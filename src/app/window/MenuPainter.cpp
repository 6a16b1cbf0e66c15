// The menu's look.
#include "app/window/MenuPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "app/window/CarPicture.h"
#include "app/window/HudSymbols.h"
#include "app/window/TextCache.h"
#include "app/window/UiRenderer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vg {
namespace {
constexpr Color kButton = Color::Rgb(0xf28c28);
constexpr Color kDisabled = Color::Rgb(0x5a6270);
constexpr Color kText = Color::Rgb(0xffffff);
constexpr Color kDimText = Color::Rgb(0xb8bec8);
constexpr Color kTrack = Color::Rgb(0x0d1626, 200);
constexpr Color kOn = Color::Rgb(0x35c46a);
constexpr float kMaxTextUnits = 34;  // canvas units: the largest text, titles

template <class T>
const T* Find(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->IsAlive() && t->enabled()) return t;
  return nullptr;
}
}  // namespace

Color MenuPainter::SpriteColor(std::string_view sprite) {
  static constexpr Color kPalette[] = {Color::Rgb(0x3d7dd8), Color::Rgb(0x8e5bd6), Color::Rgb(0x2fa58c),
                                       Color::Rgb(0xd8563d), Color::Rgb(0xc9a227), Color::Rgb(0x4aa3c9),
                                       Color::Rgb(0xc94a8b), Color::Rgb(0x6b9e3a)};
  std::uint32_t h = 2166136261u;
  for (char c : sprite) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return kPalette[h % (sizeof kPalette / sizeof kPalette[0])];
}

Rect MenuPainter::ToPixels(const Rect& r) const {
  const float s = canvas_.scale;
  return {std::round(r.x * s), std::round(r.y * s), std::round(r.width * s), std::round(r.height * s)};
}

void MenuPainter::Draw(const WidgetOrder& order, const CanvasSize& canvas, const GameObject* pressed, float hoverX,
                       float hoverY) {
  canvas_ = canvas;
  for (const WidgetOrder::Entry& e : order.entries()) {
    const Button* b = Find<Button>(*e.object);
    const bool hovered = b && b->rect.Contains(hoverX, hoverY);
    DrawObject(*e.object, e.object == pressed && hovered, hovered);
  }
}

void MenuPainter::DrawText(std::string_view text, const Rect& px, float maxPixelSize, Color color, Align align,
                           float heightShare) {
  if (text.empty() || px.width <= 2 || px.height <= 2) return;
  const int size = std::clamp(static_cast<int>(std::min(px.height * heightShare, maxPixelSize)), 6, 160);
  // Much too wide for one line (a paragraph): in lines, if the rectangle holds them.
  const int width = text_.Get(text, size).width;
  if (width > 0 && static_cast<float>(width) * 0.7f > px.width - 8 && DrawWrapped(text, px, size, color, align)) return;
  DrawLine(text, px, size, color, align);
}

void MenuPainter::DrawLine(std::string_view text, const Rect& px, int size, Color color, Align align) {
  const TextCache::Line* line = &text_.Get(text, size);
  if (line->width > px.width - 8 && line->width > 0) {
    // Too wide: the size that fits, rendered crisply rather than squeezed.
    size = std::max(6, static_cast<int>(static_cast<float>(size) * (px.width - 8) / static_cast<float>(line->width)));
    line = &text_.Get(text, size);
  }
  if (!line->texture) return;
  const float w = static_cast<float>(line->width), h = static_cast<float>(line->height);
  const float x = align == Align::Centre ? px.x + (px.width - w) / 2
                  : align == Align::Right  ? px.x + px.width - w - 8
                                           : px.x + 8;
  const float y = px.y + (px.height - h) / 2;
  ui_.Texture(line->texture, {std::round(x), std::round(y), w, h}, color);
}

bool MenuPainter::DrawWrapped(std::string_view text, const Rect& px, int size, Color color, Align align) {
  constexpr std::size_t kMaxLines = 32;
  std::array<std::string_view, kMaxLines> lines;
  const float width = px.width - 16;
  // The largest size, down from the one asked for, at which the words fit the rectangle.
  for (; size >= 10; size = size * 7 / 8) {
    std::size_t count = 0;
    std::size_t start = 0;
    bool fits = true;
    while (start < text.size() && fits) {
      while (start < text.size() && text[start] == ' ') ++start;
      if (start == text.size()) break;
      std::size_t end = start, lastBreak = std::string_view::npos;
      while (end <= text.size()) {
        const std::size_t space = text.find(' ', end);
        const std::size_t wordEnd = space == std::string_view::npos ? text.size() : space;
        if (static_cast<float>(text_.Measure(text.substr(start, wordEnd - start), size)) > width) break;
        lastBreak = wordEnd;
        end = wordEnd + 1;
        if (wordEnd == text.size()) break;
      }
      if (lastBreak == std::string_view::npos || count == kMaxLines) fits = false;  // a word alone is too wide
      else lines[count++] = text.substr(start, lastBreak - start);
      start = lastBreak;
    }
    const float lineHeight = static_cast<float>(size) * 1.3f;
    if (!fits || lineHeight * static_cast<float>(count) > px.height) continue;
    float y = px.y + (px.height - lineHeight * static_cast<float>(count)) / 2;
    for (std::size_t i = 0; i < count; ++i, y += lineHeight) DrawLine(lines[i], {px.x, y, px.width, lineHeight}, size, color, align);
    return true;
  }
  return false;
}

void MenuPainter::DrawObject(const GameObject& o, bool pressed, bool hovered) {
  const Button* button = Find<Button>(o);
  const Toggle* toggle = Find<Toggle>(o);
  const Slider* slider = Find<Slider>(o);
  const Text* text = Find<Text>(o);
  const bool control = button || toggle || slider;
  if (button) DrawButton(*button, pressed, hovered);
  for (const auto& c : o.components())
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->IsAlive() && img->enabled())
      DrawImage(*img, control, text != nullptr, pressed);
  if (toggle) DrawToggle(*toggle);
  if (slider) DrawSlider(*slider);
  if (text) {
    Rect px = ToPixels(text->rect);
    if (pressed) px.y += 2 * canvas_.scale;
    const bool dim = button && !button->interactable;
    const Align align = toggle || slider || text->align == TextAlign::Left ? Align::Left
                        : text->align == TextAlign::Right                   ? Align::Right
                                                                            : Align::Centre;
    if (toggle || slider) px.width *= 0.45f;
    // A button with a caption inside it (a price, a lock note) keeps its label above it.
    if (button)
      for (const GameObject* child : o.children())
        if (child->activeInHierarchy() && child->GetComponentInChildren<Text>()) {
          px.height *= 0.6f;
          break;
        }
    // A caption names the value beside it: smaller than the value, and fainter off a button.
    const bool onButton = o.parent() && Find<Button>(*o.parent());
    const float largest = (text->caption ? kMaxTextUnits * 0.6f : kMaxTextUnits) * canvas_.scale;
    const Color color = dim || (text->caption && !onButton) ? kDimText : kText;
    DrawText(text->text, px, largest, color, align, text->caption ? 0.62f : 0.5f);
  }
}

void MenuPainter::DrawButton(const Button& b, bool pressed, bool hovered) {
  Rect px = ToPixels(b.rect);
  const float s = canvas_.scale;
  const float lip = std::max(2.0f, std::round(4 * s));
  if (!b.interactable) {
    ui_.Fill(px, kDisabled);
    ui_.Outline(px, std::max(1.0f, std::round(2 * s)), kDisabled.Shade(0.7f));
    return;
  }
  if (pressed) {
    // Pushed in: darker, lowered onto its lip.
    px.y += lip / 2;
    ui_.Gradient(px, kButton.Shade(0.62f), kButton.Shade(0.72f));
    return;
  }
  const Color face = hovered ? kButton.Shade(1.12f) : kButton;
  ui_.Fill({px.x, px.y + lip, px.width, px.height}, kButton.Shade(0.55f));
  ui_.Gradient({px.x, px.y, px.width, px.height}, face.Shade(1.08f), face.Shade(0.9f));
}

void MenuPainter::DrawImage(const Image& img, bool onControl, bool hasText, bool pressed) {
  const Rect px = ToPixels(img.rect);
  // The driving controls show what they do.
  if (!onControl && HudSymbols::Draw(ui_, img.sprite, px, pressed)) return;
  if (img.sprite == "popup_backdrop") {
    ui_.Fill(px, Color::Rgb(0x000000, 150));
    return;
  }
  if (img.sprite == "popup_card") {
    ui_.Fill(px, Color::Rgb(0x1f2d44));
    ui_.Outline(px, std::max(1.0f, std::round(3 * canvas_.scale)), Color::Rgb(0x4f79b0));
    return;
  }
  // The results screen's backdrop and the black fade cover the screen with a plain tone.
  if (img.sprite == "results_backdrop") {
    ui_.Gradient(px, Color::Rgb(0x1b2a47, 235), Color::Rgb(0x0b1220, 245));
    return;
  }
  if (img.sprite == "ui_black") {
    ui_.Fill(px, Color::Rgb(0x000000));
    return;
  }
  // The outcome pictures: a gold star for a win, a red cross for a loss.
  if (img.sprite == "ui_win" || img.sprite == "ui_lose") {
    const bool win = img.sprite == "ui_win";
    DrawText(win ? "\u2605" : "\u2716", px, px.height * 0.9f, win ? Color::Rgb(0xf2c53d) : Color::Rgb(0xd8463d),
             Align::Centre);
    return;
  }
  // The garage's car, and its stat bars: the value after the next upgrade in a pale tone
  // under the current value, so the gain shows as the pale stretch past it.
  if (img.sprite.starts_with("garage_car_")) {
    CarPicture::Draw(ui_, std::atoi(img.sprite.c_str() + 11), px);
    return;
  }
  if (img.sprite == "bar_preview" || img.sprite == "bar_current") {
    const bool preview = img.sprite == "bar_preview";
    if (preview) ui_.Fill(px, kTrack);
    const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    ui_.Fill({px.x, px.y, px.width * f, px.height}, preview ? Color::Rgb(0x9fe0b0, 170) : kOn);
    return;
  }
  // A radial fill (the pickup's loading ring) fills a ring clockwise from the top.
  if (img.sprite.find("radial") != std::string::npos) {
    const float cx = px.x + px.width / 2, cy = px.y + px.height / 2, outer = std::min(px.width, px.height) / 2;
    const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    ui_.Arc(cx, cy, outer * 0.66f, outer, 0, 360, kTrack);
    if (f > 0) ui_.Arc(cx, cy, outer * 0.66f, outer, 0, 360 * f, kOn);
    return;
  }
  // A locked environment's tile is veiled; a control scheme's picture marks the chosen one.
  if (img.sprite == "env_locked" || img.sprite == "badge_lock") {
    ui_.Fill(px, Color::Rgb(0x0b1220, 110));
    return;
  }
  // The level grid's badges: the chosen level framed, the one a video unlocks lit.
  if (img.sprite == "badge_current") {
    ui_.Outline(px, std::max(2.0f, std::round(4 * canvas_.scale)), kOn);
    return;
  }
  if (img.sprite == "badge_video") {
    ui_.Fill(px, Color::Rgb(0xf2c53d, 70));
    ui_.Outline(px, std::max(2.0f, std::round(3 * canvas_.scale)), Color::Rgb(0xf2c53d));
    return;
  }
  if (img.sprite.starts_with("control_")) {
    if (img.sprite.ends_with("_selected")) ui_.Outline(px, std::max(2.0f, std::round(4 * canvas_.scale)), kOn);
    return;
  }
  if (img.sprite == "ad_overlay") {
    ui_.Gradient(px, Color::Rgb(0x2a1548), Color::Rgb(0x0c0616));
    return;
  }
  const Color color = SpriteColor(img.sprite.empty() ? img.gameObject().name : img.sprite);
  // On a button an image is its picture, inset; over a button from a child (a badge) it tints it.
  Rect r = px;
  if (onControl) {
    const float inset = std::round(6 * canvas_.scale);
    r = {px.x + inset, px.y + inset, px.width - 2 * inset, px.height - 2 * inset};
  }
  const bool overlay = !onControl && img.gameObject().parent() && Find<Button>(*img.gameObject().parent());
  if (img.fillAmount < 1) {
    ui_.Fill(r, kTrack);
    ui_.Fill({r.x, r.y, r.width * std::clamp(img.fillAmount, 0.0f, 1.0f), r.height}, color);
    return;
  }
  ui_.Fill(r, overlay ? color.WithAlpha(150) : onControl ? color.WithAlpha(110) : color);
  if (!hasText && !overlay && !onControl) {
    // The sprite's name as its label, without the "ui_" prefix its art files carry.
    std::string_view label = img.sprite.empty() ? std::string_view(img.gameObject().name) : std::string_view(img.sprite);
    if (label.starts_with("ui_")) label.remove_prefix(3);
    DrawText(label, r, 16 * canvas_.scale, kText, Align::Centre);
  }
}

void MenuPainter::DrawToggle(const Toggle& t) {
  const Rect px = ToPixels(t.rect);
  const float s = canvas_.scale;
  ui_.Fill(px, Color::Rgb(0x16233a, 220));
  const float h = std::round(28 * s), w = std::round(56 * s);
  const Rect track{px.x + px.width - w - std::round(12 * s), px.y + (px.height - h) / 2, w, h};
  const bool live = t.interactable;
  ui_.Fill(track, t.isOn() ? (live ? kOn : kOn.Shade(0.6f)) : kDisabled);
  const float knob = h - std::round(6 * s);
  const float kx = t.isOn() ? track.x + track.width - knob - 3 * s : track.x + 3 * s;
  ui_.Fill({kx, track.y + 3 * s, knob, knob}, live ? kText : kDimText);
}

void MenuPainter::DrawSlider(const Slider& sl) {
  const Rect px = ToPixels(sl.rect);
  const float s = canvas_.scale;
  ui_.Fill(px, Color::Rgb(0x16233a, 220));
  const float left = px.x + px.width * 0.48f, width = px.width * 0.48f;
  const float range = sl.maxValue - sl.minValue;
  const float f = range > 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0;
  const float th = std::round(8 * s);
  const Rect track{left, px.y + (px.height - th) / 2, width, th};
  ui_.Fill(track, kTrack);
  ui_.Fill({track.x, track.y, track.width * f, th}, sl.interactable ? kButton : kDisabled);
  const float knob = std::round(26 * s);
  ui_.Fill({track.x + track.width * f - knob / 2, px.y + (px.height - knob) / 2, knob, knob}, kText);
}

}  // namespace vg
